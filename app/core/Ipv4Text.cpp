#include "Ipv4Text.h"

#include <QRegExp>
#include <QStringList>

namespace {

const QString kAddressPattern = QStringLiteral(
    "((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])[\\.]){3}"
    "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])");

}  // namespace

QString ipToString(uint32_t value) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg((value >> 16) & 0xFF)
        .arg(value >> 24);
}

uint32_t ipFromString(QString text) {
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    uint32_t value = 0;
    for (int i = 0; i < 4 && i < parts.size(); ++i) value |= static_cast<uint32_t>(parts[i].toInt()) << (8 * i);
    return value;
}

// A QRegExp keeps match state, so each call builds its own: callers may sit on any thread.
bool isIpv4Address(const QString& text) {
    QRegExp pattern(kAddressPattern, Qt::CaseSensitive, QRegExp::RegExp);
    return pattern.exactMatch(text);
}
