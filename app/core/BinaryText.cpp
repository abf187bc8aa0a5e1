#include "BinaryText.h"

QString BinaryText::hexDigit(const QString& bits) {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        if (i < bits.size() && bits[i] == QLatin1Char('1')) value += 8 >> i;
    }
    return QString::number(value, 16);
}

QString BinaryText::hexPair(const QString& bits) { return hexDigit(bits.mid(0, 4)) + hexDigit(bits.mid(4, 4)); }

QString BinaryText::fromDecimal(const QString& decimal) {
    const QString bits = QString::number(decimal.toULongLong(), 2);
    const int padded = (bits.size() + 3) / 4 * 4;
    return bits.rightJustified(padded, QLatin1Char('0'));
}

QString BinaryText::field(int value, int width) { return QStringLiteral("%1").arg(value, width, 2, QLatin1Char('0')); }
