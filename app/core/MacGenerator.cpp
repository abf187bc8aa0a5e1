#include "MacGenerator.h"

#include <QStringList>

#include "BinaryText.h"

// Days 1 to 15 need one digit fewer than 16 to 31, so the text has 47 digits and the last pair's
// missing eighth digit reads as 0; nothing is cut to keep the width.
QString MacGenerator::generate(const QString& currentMac, const QDateTime& now) {
    const QString first = currentMac.split(QLatin1Char(':'), Qt::KeepEmptyParts).first();
    const QString high = hexDigitValue(QString(first.size() > 0 ? first[0] : QChar(0)));
    const QString low = hexDigitValue(QString(first.size() > 1 ? first[1] : QChar(0)));
    const QDate date = now.date();
    const QTime time = now.time();
    const QString bits = BinaryText::field(high.toInt(), 4) + BinaryText::field(low.toInt(), 4) +
                         BinaryText::field(date.year() - 1900, 10) + BinaryText::field(date.month(), 4) +
                         BinaryText::field(date.day(), 4) + BinaryText::field(time.hour(), 5) +
                         BinaryText::field(time.minute(), 6) + BinaryText::field(time.second(), 6) +
                         BinaryText::field(time.msec() / 64, 4);
    QStringList pairs;
    for (int offset = 0; offset <= 40; offset += 8) pairs << BinaryText::hexPair(bits.mid(offset, 8));
    return QStringLiteral("%1:%2:%3:%4:%5:%6").arg(pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5]);
}

// An upper-case letter stays too, and so reads as 0 in generate: the first octet keeps its digit only.
QString MacGenerator::hexDigitValue(const QString& digit) {
    if (digit.toInt() != 0) return digit;
    const int letter = digit.size() == 1 ? QStringLiteral("abcdef").indexOf(digit[0]) : -1;
    return letter < 0 ? digit : QString::number(10 + letter);
}
