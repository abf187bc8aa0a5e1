// Device texts: value lookup in any text, and the text built from an address and a platform
// text, whose address must read back as it went in.

#include <QString>
#include <QStringList>

#include "FuzzRecords.h"
#include "QtFuzzApp.h"
#include "discovery/DeviceText.h"

namespace {

QString textOf(const std::vector<FuzzRecord>& records, size_t i) {
    return i < records.size() ? QString::fromUtf8(records[i].data.data(), int(records[i].data.size())) : QString();
}

bool endsNoValue(const QString& text) {
    return text.contains(QChar(0)) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<FuzzRecord> records = FuzzRecords::parse(data, size);
    const QString text = textOf(records, 0);
    const QString key = textOf(records, 1);
    valueOf(text, key);
    listsAddress(QStringList{text}, key);

    const QString built = makeDeviceText(text, key);
    if (!endsNoValue(text) && valueOf(built, QStringLiteral("IP=")).toString() != text) __builtin_trap();
    if (!endsNoValue(text) && !listsAddress(QStringList{built}, text)) __builtin_trap();
    return 0;
}
