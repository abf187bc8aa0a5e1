#include "DesktopKeyring.h"

#include <qt5keychain/keychain.h>

#include <QEventLoop>
#include <QObject>

namespace {

const QString kService = QStringLiteral("Scoutline");

}  // namespace

bool DesktopKeyring::available() const { return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"); }

bool DesktopKeyring::read(const QString& key, QString* secret) {
    if (!available()) return false;
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    runToEnd(job);
    if (job.error() != QKeychain::NoError) return false;
    *secret = job.textData();
    return true;
}

bool DesktopKeyring::write(const QString& key, const QString& secret, QString* error) {
    if (!available()) {
        *error = tr("No keyring is available.");
        return false;
    }
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    runToEnd(job);
    if (job.error() == QKeychain::NoError) return true;
    *error = job.errorString();
    return false;
}

// The job starts from the event loop, so its end cannot pass before the loop runs.
void DesktopKeyring::runToEnd(QKeychain::Job& job) {
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}
