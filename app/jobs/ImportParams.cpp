#include "ImportParams.h"

#include <camwire/ProtocolControl.h>

#include <QDebug>

#include "FinishState.h"
#include "Text8Bit.h"

ImportParams::ImportParams(QString ip, QString params, DeviceAccount account, int startPauseMs)
    : DeviceJob(std::move(ip), std::move(account), startPauseMs), params(std::move(params)) {}

ImportParams::~ImportParams() = default;

void ImportParams::run() {
    startPause();
    importDevice(ip, params);
}

// The whole text is one payload; the library refuses one over its payload limit before sending.
void ImportParams::importDevice(QString ip, QString params) {
    runOnDevice(ip, [&](ProtocolControl& session) {
        const QByteArray text = Text8Bit::local(params);
        qDebug().noquote() << params;
        qDebug().noquote() << Text8Bit::fromLocal(text);
        const int r = session.SendAndRecvProtocolPacket(CmdImportParams, text.constData(), text.size(), nullptr, 0);
        return r >= 1 && session.m_replyStatus == 1 ? int(FinishSuccess) : int(FinishFailed);
    });
}
