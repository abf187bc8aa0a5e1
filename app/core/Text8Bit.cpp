#include "Text8Bit.h"

QByteArray Text8Bit::address(const QString& ip) { return ip.toLatin1(); }

QByteArray Text8Bit::local(const QString& text) { return text.toLocal8Bit(); }

QString Text8Bit::fromLocal(const QByteArray& bytes) { return QString::fromLocal8Bit(bytes); }
