#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

// A client of the camera packet framing on a socket of its own, without login. Blocking waits only.
class BaseProtocol : public QObject {
    Q_OBJECT

public:
    static constexpr int kReplyWaitMs = 3000;

    explicit BaseProtocol(int replyWaitMs = kReplyWaitMs);
    ~BaseProtocol() override;

    // 1 when connected at once, 0 when already connected, -1 otherwise (the connection may still come about).
    int connectHost(QString host, int port);
    // One request and its whole reply: 1, or -1 on failure. Every request is the same; sequence is not sent.
    int sendCommand(unsigned char command, int sequence);
    // Head and data of the last successful exchange.
    QByteArray reply() const;

private:
    bool readMore(QByteArray* bytes);

    QTcpSocket* socket = nullptr;
    bool connected = false;
    QByteArray m_replyBuffer;
    QByteArray m_requestBuffer;
    const int m_replyWaitMs;
};
