#include "CommandReply.h"

#include "UdpCast.h"

namespace {

bool isReply(const QByteArray& data) { return data.contains("MCTP/1.0 200 OK"); }

}  // namespace

int CommandReply::type(const QByteArray& data) {
    if (!isReply(data)) return -1;
    return data.contains("set  net") ? 0 : 1;
}

int CommandReply::state(const QByteArray& data) { return isReply(data) && data.contains("Success") ? 1 : 0; }

void CommandReply::readAll(UdpCast& socket, QString& rawText, int& lastState, int expectedType,
                           const std::function<void()>& matched) {
    while (socket.hasPendingDatagram()) {
        const QByteArray data = socket.readPendingDatagram();
        rawText += QString::fromLocal8Bit(data.constData());
        lastState = state(data);
        if (type(data) == expectedType) matched();
    }
}
