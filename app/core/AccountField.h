#pragma once
// One 8-byte field of the account record (AccountRecord): the account name or the password.

#include <QString>

class AccountField {
public:
    // The text with spaces appended up to the field's 8 characters; a longer text stays as it is.
    static QString padded(QString text);
    // Each of the first 8 bytes of the text's local 8-bit form, less one, into field bytes 0-7.
    static void encode(const QString& text, unsigned char* field);
};
