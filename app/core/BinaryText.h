#pragma once
// Binary digits written as text ('1' a set bit, any other character a clear one) and hexadecimal digits.

#include <QString>

class BinaryText {
public:
    // Characters 0-3 with the weights 8, 4, 2, 1 as one lower-case hexadecimal digit; a position beyond
    // the end of the text is a clear bit.
    static QString hexDigit(const QString& bits);
    // Characters 0-3 and 4-7, each through hexDigit.
    static QString hexPair(const QString& bits);
    // The number in base 2 with leading zeros up to a multiple of four digits ("0000" for zero).
    static QString fromDecimal(const QString& decimal);
    // The number in base 2, '0'-filled on the left up to width; a wider number keeps every digit.
    static QString field(int value, int width);
};
