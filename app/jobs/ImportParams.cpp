#include "ImportParams.h"

#include <camwire/ProtocolRecords.h>

#include <QDebug>

#include "FinishState.h"
#include "core/DeviceCommand.h"
#include "core/Text8Bit.h"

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
        const bool accepted = DeviceCommand::send(session, CmdImportParams, text.constData(), text.size());
        return accepted ? int(FinishSuccess) : int(FinishFailed);
    });
}
