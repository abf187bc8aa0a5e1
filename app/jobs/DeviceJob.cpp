#include "DeviceJob.h"

#include <camwire/ProtocolControl.h>

#include <QDebug>

#include "FinishState.h"
#include "Text8Bit.h"

DeviceJob::DeviceJob(QString ip, DeviceAccount account, int startPauseMs)
    : ip(std::move(ip)), account(std::move(account)), m_startPauseMs(startPauseMs) {}

void DeviceJob::setIndex(int index) { this->index = index; }

void DeviceJob::startPause() const { QThread::msleep(m_startPauseMs); }

void DeviceJob::debugLine(const QString& text) const {
    qDebug().noquote() << QStringLiteral("index:%1").arg(index) + text;
}

void DeviceJob::runOnDevice(const QString& ip, const std::function<int(ProtocolControl&)>& step) {
    debugLine(QStringLiteral("  enter update"));
    ProtocolControl session;
    int result = FinishFailed;
    if (session.ConnectRemoteServer(Text8Bit::address(ip).constData(), camwire::kDevicePort) == 0 &&
        session.LoginRemoteServer(Text8Bit::local(account.user).constData(),
                                  Text8Bit::local(account.password).constData()) == 0)
        result = step(session);
    emit updateFinishByIndex(index, result);
    debugLine(QStringLiteral("  update state:%1").arg(result));
    session.CleanConnect();
}
