#pragma once
// One found device as a text record, and the reader of its values.

#include <QString>
#include <QStringList>
#include <QVariant>

// Fields: IP, Platform-Message, MASK, Gateway, SYS_VER, MAC (eleven tabs before MASK).
extern const char kDeviceTextFormat[];

// The device text of ip and platform; mask, gateway, firmware and MAC stay empty.
QString makeDeviceText(const QString& ip, const QString& platform);

// The characters after the first key in text up to a NUL, line feed, carriage return or the end;
// empty when key does not occur.
QVariant valueOf(const QString& text, const QString& key);

// True when one of the texts carries exactly ip as its "IP=" value. Exact on purpose: a prefix match
// would let 127.0.0.2 hide 127.0.0.23 when both searches are merged.
bool listsAddress(const QStringList& texts, const QString& ip);
