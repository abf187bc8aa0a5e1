#pragma once

#include <netinet/in.h>

#include <QByteArray>
#include <QObject>
#include <QString>

class QUdpSocket;

// A UDP socket bound to one local IPv4 address and joined to a multicast group on that
// interface; replies are read through the wrapped QUdpSocket.
class UdpCast : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultReserved = 13444;

    UdpCast();
    ~UdpCast() override;
    UdpCast(const UdpCast&) = delete;
    UdpCast& operator=(const UdpCast&) = delete;

    void setGroup(const QString& address, int port);
    // 1: bind the local port to the group port; 0: let the system choose it.
    void setMode(int mode);
    void setReserved(int value);
    int reserved() const { return m_reserved; }
    // Stores the address, closes the socket and opens it again on that address: 0 or -1.
    int setLocalAddress(const QString& address);
    void storeLocalAddress(const QString& address);
    int open();
    void close();
    // One datagram to the group and port; nothing when closed.
    void send(const QByteArray& data);

    bool isOpen() const { return m_wrapper != nullptr; }
    QUdpSocket* wrapper() const { return m_wrapper; }
    bool hasPendingDatagram() const;
    // The next datagram whole; empty when there is none.
    QByteArray readPendingDatagram();

public slots:
    void processRead();

private:
    QUdpSocket* m_wrapper = nullptr;
    int m_mode = 0;
    int m_socket = -1;
    sockaddr_in m_local{};
    int m_port = 8010;
    QString m_group = QStringLiteral("239.255.255.240");
    QString m_localAddress;
    int m_reserved = 0;
};
