#include "BaseProtocol.h"

#include <camwire/ProtocolRecords.h>

#include <QTcpSocket>

#include "BackupReply.h"

BaseProtocol::BaseProtocol(int replyWaitMs) : m_replyWaitMs(replyWaitMs) {}

BaseProtocol::~BaseProtocol() {
    if (!socket) return;
    socket->abort();
    socket->disconnect();
    delete socket;
}

int BaseProtocol::connectHost(QString host, int port) {
    if (connected) return 0;
    if (socket) return -1;
    socket = new QTcpSocket(this);
    socket->connectToHost(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (socket->state() != QAbstractSocket::ConnectedState) return -1;
    connected = true;
    return 1;
}

// Waits for more data and reads all of it; false when none arrives in time.
bool BaseProtocol::readMore(QByteArray* bytes) {
    if (!socket->waitForReadyRead(m_replyWaitMs)) return false;
    *bytes = socket->readAll();
    return true;
}

int BaseProtocol::sendCommand(unsigned char command, int /*sequence*/) {
    using namespace backupreply;
    if (!socket) return -1;
    m_requestBuffer.fill(0, camwire::kHeaderSize);
    camwire::putHeader(m_requestBuffer.data(), command, camwire::kHeaderSize, 0);
    if (socket->write(m_requestBuffer) != m_requestBuffer.size()) return -1;

    QByteArray first;
    if (!readMore(&first) || first.isEmpty()) return -1;
    if (uchar(first.at(camwire::header::marker)) != camwire::kMarker || first.size() < 2 ||
        uchar(first.at(camwire::header::command)) != command)
        return -1;
    m_replyBuffer.clear();
    if (first.size() <= status || first.at(status) != 1) return -1;
    if (first.size() < headSize) return -1;
    const int count = camwire::getU16(first.constData() + backupreply::count);
    m_replyBuffer = first;
    int received = first.size() - headSize;
    while (received < count) {
        QByteArray more;
        if (!readMore(&more)) return -1;
        m_replyBuffer.append(more);
        received += more.size();
    }
    return received == count ? 1 : -1;
}

QByteArray BaseProtocol::reply() const { return m_replyBuffer; }
