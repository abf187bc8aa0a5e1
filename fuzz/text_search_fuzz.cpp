// Text-search replies: the first record is one datagram as it arrives (inverted); the seeds'
// client identifier is replaced by the search's own, so that replies can pass the check. The
// second record is a key for the field extraction, its tag the size of the field.

#include <QByteArray>
#include <QString>
#include <vector>

#include "FuzzGuard.h"
#include "FuzzRecords.h"
#include "QtFuzzApp.h"
#include "SeedClientId.h"
#include "discovery/QzSearch.h"

namespace {

QByteArray inverted(QByteArray bytes) {
    invertBytes(bytes.data(), bytes.size());
    return bytes;
}

void replaceAll(QByteArray& bytes, const QByteArray& from, const QByteArray& to) {
    for (int at = bytes.indexOf(from); at >= 0; at = bytes.indexOf(from, at + to.size()))
        bytes.replace(at, from.size(), to);
}

}  // namespace

SCOUTLINE_FUZZ_QT_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A search of its own per input: the texts it collects grow with every datagram.
    QzSearch search(QStringLiteral("127.0.0.1"));
    static const QByteArray seedId = inverted(kSeedClientId);
    const QByteArray ownId = inverted(search.clientId().toLatin1());
    const std::vector<FuzzRecord> records = FuzzRecords::parse(data, size);
    if (records.empty()) return 0;
    QByteArray datagram(records[0].data.data(), int(records[0].data.size()));
    replaceAll(datagram, seedId, ownId);
    search.handleDatagram(datagram);
    search.getResultType(datagram);
    search.getResultState(datagram);
    if (records.size() > 1) {
        const QByteArray text = inverted(datagram);
        const int fieldSize = records[1].tag % (kReplyFieldSize + 1);
        std::vector<char> field(size_t(fieldSize) + 1);  // one spare byte: a write past size shows as a change
        field.back() = 'x';
        const QByteArray key(records[1].data.data(), int(records[1].data.size()));
        extractField(field.data(), key.constData(), text.constData(), records[1].tag & 0x80, fieldSize);
        if (field.back() != 'x') __builtin_trap();
    }
    return 0;
}
