#pragma once

#include <QString>

// Where passwords may be kept between runs.
class Keyring {
public:
    virtual ~Keyring() = default;
    virtual bool available() const = 0;
    // True and the secret when one is stored under the key.
    virtual bool read(const QString& key, QString* secret) = 0;
    // True when the secret was stored; otherwise a reason in error.
    virtual bool write(const QString& key, const QString& secret, QString* error) = 0;
};
