#include "UpgradeThread.h"

#include <camwire/ProtocolControl.h>

#include "DevicePing.h"
#include "FinishState.h"
#include "core/Text8Bit.h"

UpgradeThread::UpgradeThread(QString ip, QString filePath, DeviceAccount account, UpgradeTiming timing)
    : DeviceJob(std::move(ip), std::move(account), timing.startPauseMs),
      filePath(std::move(filePath)),
      m_timing(timing) {}

UpgradeThread::~UpgradeThread() = default;

void UpgradeThread::run() {
    startPause();
    upgradeDevice(ip, filePath);
}

void UpgradeThread::upgradeDevice(QString ip, QString filePath) {
    runOnDevice(ip, [&](ProtocolControl& session) {
        if (session.UpdateSystem(Text8Bit::local(filePath).constData()) < 0) return int(FinishFailed);
        debugLine(QStringLiteral("  update finish"));
        debugLine(QStringLiteral("  start to check reboot"));
        QThread::msleep(m_timing.rebootWaitMs);
        return checkReboot(ip);
    });
}

int UpgradeThread::checkReboot(const QString& ip) const {
    DevicePing ping(ip, m_timing.probeWaitMs);
    for (int i = 0; i < m_timing.probes; ++i) {
        if (ping.pingIP(ip)) {
            debugLine(QStringLiteral(" reboot success"));
            return FinishSuccess;
        }
        QThread::msleep(m_timing.probePauseMs);
        debugLine(QStringLiteral(" Fail ping count:%1 ").arg(i));
    }
    return FinishRebootFailed;
}
