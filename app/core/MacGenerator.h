#pragma once
// A new MAC address that keeps the first octet of the current one and takes the rest from the local time.

#include <QDateTime>
#include <QString>

class MacGenerator {
public:
    // Six lower-case hexadecimal pairs joined by colons, from the binary digits of the current first
    // octet (4 + 4), the year since 1900 (10), month (4), day (4), hour (5), minute (6), second (6) and
    // milliseconds / 64 (4).
    static QString generate(const QString& currentMac, const QDateTime& now);
    // One hexadecimal digit as decimal text: a lower-case letter a-f becomes 10-15, any other text stays.
    static QString hexDigitValue(const QString& digit);
};
