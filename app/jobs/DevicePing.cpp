#include "DevicePing.h"

DevicePing::DevicePing(QString ip, int connectWaitMs) : ip(std::move(ip)), m_connectWaitMs(connectWaitMs) {}

bool DevicePing::pingIP(QString ip) {
    socket.abort();
    socket.connectToHost(ip, kWebPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    return socket.waitForConnected(m_connectWaitMs);
}
