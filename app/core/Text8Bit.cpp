#include "Text8Bit.h"

QByteArray Text8Bit::address(const QString& ip) { return ip.toLatin1(); }

QByteArray Text8Bit::local(const QString& text) { return text.toLocal8Bit(); }

QString Text8Bit::fromLocal(const QByteArray& bytes) { return QString::fromLocal8Bit(bytes); }

QByteArray Text8Bit::field(const unsigned char* field, int width) {
    const auto* begin = reinterpret_cast<const char*>(field);
    return QByteArray(begin, static_cast<int>(qstrnlen(begin, static_cast<uint>(width))));
}

QByteArray Text8Bit::latin1Field(const QString& text, int width) {
    QByteArray bytes = text.toLatin1().left(width);
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}
