#include "AccountField.h"

#include <camwire/ProtocolRecords.h>

#include "Text8Bit.h"

QString AccountField::padded(QString text) {
    const int width = camwire::account::fieldSize;
    if (text.size() < width) text.append(QString(width - text.size(), QLatin1Char(' ')));
    return text;
}

// A text whose 8-bit form ends early (at a NUL) is filled with spaces first, as padded would have done.
void AccountField::encode(const QString& text, unsigned char* field) {
    const int width = camwire::account::fieldSize;
    QByteArray bytes = Text8Bit::local(text);
    bytes.truncate(static_cast<int>(qstrnlen(bytes.constData(), static_cast<uint>(width))));
    bytes.append(QByteArray(width - bytes.size(), ' '));
    for (int i = 0; i < width; ++i) field[i] = static_cast<unsigned char>(static_cast<unsigned char>(bytes[i]) - 1);
}
