#include "DeviceJob.h"

#include <camwire/ProtocolControl.h>

#include <QDebug>

#include "FinishState.h"
#include "core/DeviceLogin.h"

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
    const DeviceLogin::Outcome login = DeviceLogin::open(session, ip, account);
    if (login == DeviceLogin::LoggedIn) {
        result = step(session);
    } else if (login == DeviceLogin::Refused) {
        emit loginRefused();
    }
    emit updateFinishByIndex(index, result);
    debugLine(QStringLiteral("  update state:%1").arg(result));
    session.CleanConnect();
}
