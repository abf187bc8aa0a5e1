#pragma once
// A keyring kept in memory, for tests of what is stored between runs.

#include <QHash>
#include <QString>
#include <functional>

#include "core/Keyring.h"

class MemoryKeyring : public Keyring {
public:
    bool available() const override { return up; }
    bool read(const QString& key, QString* secret) override {
        ++reads;
        if (duringRead) duringRead();
        if (!stored.contains(key)) return false;
        *secret = stored.value(key);
        return true;
    }
    bool write(const QString& key, const QString& secret, QString* error) override {
        ++writes;
        if (!writeRefusal.isEmpty()) {
            *error = writeRefusal;
            return false;
        }
        stored.insert(key, secret);
        return true;
    }

    bool up = true;
    int reads = 0;
    int writes = 0;
    // Not empty: every write fails with this reason, as a locked or absent secret store answers.
    QString writeRefusal;
    // Runs inside each read, where the desktop's keyring spins a nested event loop.
    std::function<void()> duringRead;
    QHash<QString, QString> stored;
};
