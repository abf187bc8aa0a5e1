#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>

// Reachability probe: a TCP connection to a camera's web port.
class DevicePing : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kWebPort = 80;
    static constexpr int kConnectWaitMs = 800;

    explicit DevicePing(QString ip, int connectWaitMs = kConnectWaitMs);

public slots:
    // True when a connection to port 80 comes about within the connect wait. It stays open
    // until the next probe or the end of this object.
    bool pingIP(QString ip);

signals:
    void ResultForReady(bool flag);

private:
    const QString ip;
    const int m_connectWaitMs;
    QTcpSocket socket;
};
