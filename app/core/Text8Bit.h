#pragma once
// Text at the camwire boundary: addresses in Latin-1, paths and parameter texts in the local 8-bit code page.

#include <QByteArray>
#include <QString>

class Text8Bit {
public:
    static QByteArray address(const QString& ip);
    static QByteArray local(const QString& text);
    static QString fromLocal(const QByteArray& bytes);
};
