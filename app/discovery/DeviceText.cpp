#include "DeviceText.h"

const char kDeviceTextFormat[] =
    "IP=%1\n Platform-Message=%2\n \t\t\t\t\t\t\t\t\t\t\tMASK=%3 \n Gateway=%4 \n SYS_VER=%5 \n MAC=%6";

QString makeDeviceText(const QString& ip, const QString& platform) {
    // One pass over the markers, so that a marker inside a value stays as it is.
    const QString empty;
    return QString::fromLatin1(kDeviceTextFormat).arg(ip, platform, empty, empty, empty, empty);
}

QVariant valueOf(const QString& text, const QString& key) {
    const int at = text.indexOf(key);
    if (at < 0) return QString();
    const int start = at + key.size();
    int end = start;
    while (end < text.size()) {
        const ushort c = text.at(end).unicode();
        if (c == 0 || c == '\n' || c == '\r') break;
        ++end;
    }
    return text.mid(start, end - start);
}

bool listsAddress(const QStringList& texts, const QString& ip) {
    for (const QString& text : texts) {
        if (valueOf(text, QStringLiteral("IP=")).toString() == ip) return true;
    }
    return false;
}
