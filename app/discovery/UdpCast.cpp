#include "UdpCast.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QUdpSocket>

namespace {

// Room for the replies of 1024 cameras arriving at once, two each (one per Probe): a reply of about
// 1 KiB takes about 2.3 KiB of receive buffer, one of 2 to 3 KiB about 4.4 KiB, and Linux grants
// twice the request for that bookkeeping. The system cuts the request to its limit
// (net.core.rmem_max) without failing.
constexpr int kReceiveBufferBytes = 8 << 20;

in_addr_t addressOf(const QString& text) { return inet_addr(text.toLatin1().constData()); }

}  // namespace

UdpCast::UdpCast() = default;

UdpCast::~UdpCast() { close(); }

void UdpCast::setGroup(const QString& address, int port) {
    m_group = address;
    m_port = port;
}

void UdpCast::setMode(int mode) { m_mode = mode; }

void UdpCast::setReserved(int value) { m_reserved = value > 0 ? value : kDefaultReserved; }

int UdpCast::setLocalAddress(const QString& address) {
    m_localAddress = address;
    close();
    return open();
}

void UdpCast::storeLocalAddress(const QString& address) { m_localAddress = address; }

int UdpCast::open() {
    if (isOpen()) close();
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    const int on = 1, off = 0;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kReceiveBufferBytes, sizeof kReceiveBufferBytes);
    m_local = sockaddr_in{};
    m_local.sin_family = AF_INET;
    m_local.sin_addr.s_addr = addressOf(m_localAddress);
    m_local.sin_port = m_mode == 1 ? htons(static_cast<uint16_t>(m_port)) : 0;
    // inet_addr gives INADDR_NONE for an empty or malformed text; that is no address to bind to.
    if (fd < 0 || m_local.sin_addr.s_addr == INADDR_NONE ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&m_local), sizeof m_local) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &off, sizeof off);
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = addressOf(m_group);
    membership.imr_interface = m_local.sin_addr;
    if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
        ::close(fd);
        return -1;
    }
    m_wrapper = new QUdpSocket;
    if (!m_wrapper->setSocketDescriptor(fd, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        close();
        ::close(fd);
        return -1;
    }
    m_socket = fd;
    return 0;
}

void UdpCast::close() {
    delete m_wrapper;  // closes the descriptor it owns
    m_wrapper = nullptr;
    m_socket = -1;
}

void UdpCast::send(const QByteArray& data) {
    if (m_socket < 0) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = addressOf(m_group);
    to.sin_port = htons(static_cast<uint16_t>(m_port));
    ::sendto(m_socket, data.constData(), static_cast<size_t>(data.size()), 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
}

bool UdpCast::hasPendingDatagram() const { return m_wrapper && m_wrapper->hasPendingDatagrams(); }

QByteArray UdpCast::readPendingDatagram() {
    if (!hasPendingDatagram()) return QByteArray();
    QByteArray data(static_cast<int>(qMax<qint64>(0, m_wrapper->pendingDatagramSize())), '\0');
    m_wrapper->readDatagram(data.data(), data.size());
    return data;
}

void UdpCast::processRead() {
    while (hasPendingDatagram()) readPendingDatagram();
}
