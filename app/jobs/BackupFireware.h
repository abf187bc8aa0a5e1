#pragma once

#include <QString>
#include <QThread>

#include "BaseProtocol.h"

// Copies a camera's firmware into a file, chunk by chunk. Reports nothing but debug lines.
class BackupFireware : public QThread {
    Q_OBJECT

public:
    // The leading number is kept and not used.
    BackupFireware(int number, QString ip, QString path, int replyWaitMs = BaseProtocol::kReplyWaitMs);
    // Waits for a running backup to end: a running thread must not be destroyed.
    ~BackupFireware() override;

    void runBackup(QString ip, QString path);

protected:
    void run() override;

private:
    const int m_number;
    const QString ip;
    const QString path;
    const int m_replyWaitMs;
    BaseProtocol* protocol = nullptr;
};
