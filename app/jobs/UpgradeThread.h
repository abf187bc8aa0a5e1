#pragma once

#include <QString>

#include "DeviceJob.h"
#include "UpgradeTiming.h"

// Uploads a firmware file to one camera and waits for it to come back on port 80.
class UpgradeThread : public DeviceJob {
    Q_OBJECT

public:
    UpgradeThread(QString ip, QString filePath, DeviceAccount account, UpgradeTiming timing = UpgradeTiming());
    ~UpgradeThread() override;

    void upgradeDevice(QString ip, QString filePath);

protected:
    void run() override;

private:
    int checkReboot(const QString& ip) const;

    const QString filePath;
    const UpgradeTiming m_timing;
};
