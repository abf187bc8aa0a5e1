#pragma once

#include <QCoreApplication>

#include "Keyring.h"

namespace QKeychain {
class Job;
}

// The desktop's secret store, reached over the session bus through QtKeychain. GUI thread only.
class DesktopKeyring : public Keyring {
    Q_DECLARE_TR_FUNCTIONS(DesktopKeyring)

public:
    // No session bus means no keyring: nothing is asked, so nothing can wait for an answer.
    bool available() const override;
    bool read(const QString& key, QString* secret) override;
    bool write(const QString& key, const QString& secret, QString* error) override;

private:
    static void runToEnd(QKeychain::Job& job);
};
