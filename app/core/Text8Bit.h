#pragma once
// Text at the camwire boundary: addresses in Latin-1, paths and parameter texts in the local 8-bit code page,
// and the fixed-width text fields of the wire records.

#include <QByteArray>
#include <QString>

class Text8Bit {
public:
    static QByteArray address(const QString& ip);
    static QByteArray local(const QString& text);
    static QString fromLocal(const QByteArray& bytes);
    // A record's text field: its bytes up to the first zero byte, all width of them when it has none.
    static QByteArray field(const unsigned char* field, int width);
    // The text's first width Latin-1 bytes, zero-filled to width.
    static QByteArray latin1Field(const QString& text, int width);
};
