#include "BackupFireware.h"

#include <camwire/ProtocolRecords.h>

#include <QDebug>
#include <QFile>

#include "BackupReply.h"
#include "JobsLog.h"

BackupFireware::BackupFireware(int number, QString ip, QString path, int replyWaitMs)
    : m_number(number), ip(std::move(ip)), path(std::move(path)), m_replyWaitMs(replyWaitMs) {}

BackupFireware::~BackupFireware() { wait(); }

void BackupFireware::run() {
    protocol = new BaseProtocol(m_replyWaitMs);
    runBackup(ip, path);
    delete protocol;
    protocol = nullptr;
}

void BackupFireware::runBackup(QString ip, QString path) {
    protocol->connectHost(ip, camwire::kDevicePort);  // a connection still being set up completes in the first wait
    QFile file(path);
    // Unbuffered, so that a chunk that cannot be written shows at once. An empty name is not tried: Qt
    // would warn about it on top of the line below.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qDebug() << "open file error";
        return;
    }
    int n = 0;
    int r = protocol->sendCommand(CmdBackupFirmware, n);
    while (r == 1) {
        const QByteArray reply = protocol->reply();
        const char endFlag = reply.at(backupreply::endFlag);
        const QByteArray data = reply.mid(backupreply::data);
        if (file.write(data) != data.size()) {
            qCDebug(lcJobs) << "write file error";
            return;
        }
        ++n;
        if (endFlag == backupreply::kLast || endFlag == backupreply::kOnly) {
            qDebug() << "file end";
            return;
        }
        r = protocol->sendCommand(CmdBackupFirmware, n);
    }
    qDebug() << "recve file error";
}
