#pragma once
// A keyring kept in memory, for tests of what is stored between runs.

#include <QHash>
#include <QString>

#include "Keyring.h"

class MemoryKeyring : public Keyring {
public:
    bool available() const override { return up; }
    bool read(const QString& key, QString* secret) override {
        ++reads;
        if (!stored.contains(key)) return false;
        *secret = stored.value(key);
        return true;
    }
    bool write(const QString& key, const QString& secret, QString*) override {
        stored.insert(key, secret);
        return true;
    }

    bool up = true;
    int reads = 0;
    QHash<QString, QString> stored;
};
