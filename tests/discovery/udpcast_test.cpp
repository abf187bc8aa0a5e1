// The multicast socket of both searches, on lo in the test's namespace.
#include "discovery/UdpCast.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QtTest>
#include <memory>

#include "PortCheck.h"
#include "QtNetworkMain.h"
#include "SimNetwork.h"

namespace {

const QHostAddress kGroup("239.255.255.240");
constexpr quint16 kPort = 8010;

// Users of group on lo, from the kernel's membership table (-1: not joined there).
int groupUsers(const char* hexGroup) {
    QFile file("/proc/net/igmp");
    if (!file.open(QIODevice::ReadOnly)) return -2;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 1 && fields[0] == hexGroup) return fields[1].toInt();
    }
    return -1;
}

// A listener on the group on lo, as a camera would be.
std::unique_ptr<QUdpSocket> groupListener() {
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(kGroup, kPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) return nullptr;
    if (!socket->joinMulticastGroup(kGroup, QNetworkInterface::interfaceFromName("lo"))) return nullptr;
    return socket;
}

QByteArray withZeros() { return QByteArray("a\0b\0\0c", 6); }

// The replies of 1024 cameras answering both Probes at once: about 1 KiB each, charged about
// 2.3 KiB of receive buffer apiece.
constexpr int kRepliesAtOnce = 2 * 1024;
constexpr int kReplyBytes = 1100;
constexpr long long kChargedBytes = 2400;

// The system's limit on a requested receive buffer (net.core.rmem_max); 0 when unknown.
long long receiveBufferLimit() {
    QFile file("/proc/sys/net/core/rmem_max");
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// Reads every pending datagram; how many there were.
int drain(UdpCast& cast) {
    int n = 0;
    for (; cast.hasPendingDatagram(); ++n) cast.readPendingDatagram();
    return n;
}

}  // namespace

class UdpCastTest : public QObject {
    Q_OBJECT
private slots:
    void bindsByMode_data();
    void bindsByMode();
    void reserved_data();
    void reserved();
    void unusableAddressLeavesItClosed_data();
    void unusableAddressLeavesItClosed();
    void sendsWholeDatagramToGroup();
    void readsRepliesAddressedToIt();
    void holdsRepliesOfManyCamerasAtOnce();
    void sharesThePortWithOtherSockets();
    void destroyingGivesUpPortAndMembership();
    void storedAddressCountsFromNextOpening();
    void processReadDiscardsPending();
};

void UdpCastTest::bindsByMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("address");
    QTest::newRow("mode 1 takes the group port") << 1 << "127.0.0.1";
    QTest::newRow("mode 0 lets the system choose") << 0 << "127.0.0.1";
    QTest::newRow("another loopback address") << 1 << "127.0.0.200";
}

void UdpCastTest::bindsByMode() {
    QFETCH(int, mode);
    QFETCH(QString, address);
    UdpCast cast;
    cast.setMode(mode);
    QCOMPARE(cast.setLocalAddress(address), 0);
    QVERIFY(cast.isOpen());
    QCOMPARE(cast.wrapper()->localAddress(), QHostAddress(address));
    QCOMPARE(cast.wrapper()->openMode(), QIODevice::ReadWrite);
    if (mode == 1) {
        QCOMPARE(cast.wrapper()->localPort(), kPort);
    } else {
        QVERIFY(cast.wrapper()->localPort() != 0);
        QVERIFY(cast.wrapper()->localPort() != kPort);
    }
}

void UdpCastTest::reserved_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("zero") << 0 << 13444;
    QTest::newRow("negative") << -7 << 13444;
    QTest::newRow("positive") << 5 << 5;
}

void UdpCastTest::reserved() {
    QFETCH(int, value);
    QFETCH(int, stored);
    UdpCast cast;
    cast.setReserved(value);
    QCOMPARE(cast.reserved(), stored);
}

void UdpCastTest::unusableAddressLeavesItClosed_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << "";
    QTest::newRow("malformed") << "not an address";
}

void UdpCastTest::unusableAddressLeavesItClosed() {
    QFETCH(QString, address);
    auto listener = groupListener();
    QVERIFY(listener);
    UdpCast cast;
    cast.setMode(1);
    QCOMPARE(cast.setLocalAddress("127.0.0.1"), 0);
    QCOMPARE(cast.setLocalAddress(address), -1);
    QVERIFY(!cast.isOpen());
    QVERIFY(!cast.wrapper());
    cast.send("nothing goes out");
    QVERIFY(!listener->waitForReadyRead(300));
    QVERIFY(!cast.hasPendingDatagram());
    QVERIFY(cast.readPendingDatagram().isEmpty());
    cast.close();  // closing a closed object does nothing
    QVERIFY(!cast.isOpen());
}

void UdpCastTest::sendsWholeDatagramToGroup() {
    auto listener = groupListener();
    QVERIFY(listener);
    UdpCast cast;
    cast.setMode(0);
    QCOMPARE(cast.setLocalAddress("127.0.0.1"), 0);
    cast.send(withZeros());
    QVERIFY(listener->waitForReadyRead(2000));
    QNetworkDatagram datagram = listener->receiveDatagram();
    QCOMPARE(datagram.data(), withZeros());
    QCOMPARE(datagram.senderAddress(), QHostAddress("127.0.0.1"));
    QCOMPARE(datagram.senderPort(), int(cast.wrapper()->localPort()));
    QCOMPARE(datagram.destinationAddress(), kGroup);
}

void UdpCastTest::readsRepliesAddressedToIt() {
    UdpCast cast;
    cast.setMode(1);
    QCOMPARE(cast.setLocalAddress("127.0.0.1"), 0);
    QUdpSocket camera;
    QVERIFY(camera.bind(QHostAddress("127.0.0.2"), 0));
    camera.writeDatagram(withZeros(), QHostAddress("127.0.0.1"), kPort);
    camera.writeDatagram("second", QHostAddress("127.0.0.1"), kPort);
    QTRY_VERIFY_WITH_TIMEOUT(cast.hasPendingDatagram(), 2000);
    QCOMPARE(cast.readPendingDatagram(), withZeros());
    QTRY_VERIFY_WITH_TIMEOUT(cast.hasPendingDatagram(), 2000);
    QCOMPARE(cast.readPendingDatagram(), QByteArray("second"));
    QVERIFY(!cast.hasPendingDatagram());
}

void UdpCastTest::holdsRepliesOfManyCamerasAtOnce() {
    // Linux grants twice the request, for the charges beyond the bytes.
    if (2 * receiveBufferLimit() < kRepliesAtOnce * kChargedBytes)
        QSKIP("this system's net.core.rmem_max is below what 1024 cameras answering at once need");
    UdpCast cast;
    QCOMPARE(cast.setLocalAddress("127.0.0.1"), 0);
    const long long dropsBefore = sim::udpReceiveBufferErrors();
    QVERIFY(dropsBefore >= 0);
    QUdpSocket cameras;
    QVERIFY(cameras.bind(QHostAddress("127.0.0.2"), 0));
    const QByteArray reply(kReplyBytes, 'r');
    int sent = 0;
    for (int i = 0; i < kRepliesAtOnce; ++i)
        sent += cameras.writeDatagram(reply, QHostAddress("127.0.0.1"), cast.wrapper()->localPort()) == kReplyBytes;
    QCOMPARE(sent, kRepliesAtOnce);
    // Every reply went out before the first read: they all wait in the socket's buffer.
    int read = 0;
    QTRY_COMPARE_WITH_TIMEOUT((read += drain(cast), read), kRepliesAtOnce, 5000);
    QCOMPARE(sim::udpReceiveBufferErrors(), dropsBefore);
}

void UdpCastTest::sharesThePortWithOtherSockets() {
    auto listener = groupListener();  // a camera on this host, on the group port
    QVERIFY(listener);
    UdpCast first, second;
    first.setMode(1);
    second.setMode(1);
    QCOMPARE(first.setLocalAddress("127.0.0.1"), 0);
    QCOMPARE(second.setLocalAddress("127.0.0.1"), 0);
    QCOMPARE(second.wrapper()->localPort(), kPort);
}

void UdpCastTest::destroyingGivesUpPortAndMembership() {
    const char* group = "F0FFFFEF";  // 239.255.255.240 as the kernel lists it
    QCOMPARE(groupUsers(group), -1);
    {
        UdpCast cast;
        cast.setMode(1);
        QCOMPARE(cast.setLocalAddress("127.0.0.1"), 0);
        QCOMPARE(groupUsers(group), 1);
        QVERIFY(!udpPortFree("127.0.0.1", kPort));
    }
    QCOMPARE(groupUsers(group), -1);
    QVERIFY(udpPortFree("127.0.0.1", kPort));
}

void UdpCastTest::storedAddressCountsFromNextOpening() {
    UdpCast cast;
    cast.setMode(1);
    QCOMPARE(cast.setLocalAddress("127.0.0.1"), 0);
    cast.storeLocalAddress("127.0.0.201");
    QCOMPARE(cast.wrapper()->localAddress(), QHostAddress("127.0.0.1"));
    QCOMPARE(cast.open(), 0);
    QCOMPARE(cast.wrapper()->localAddress(), QHostAddress("127.0.0.201"));
    QVERIFY(udpPortFree("127.0.0.1", kPort));
}

void UdpCastTest::processReadDiscardsPending() {
    UdpCast cast;
    cast.setMode(1);
    QCOMPARE(cast.setLocalAddress("127.0.0.1"), 0);
    QUdpSocket camera;
    camera.writeDatagram("one", QHostAddress("127.0.0.1"), kPort);
    QTRY_VERIFY_WITH_TIMEOUT(cast.hasPendingDatagram(), 2000);
    cast.processRead();
    QVERIFY(!cast.hasPendingDatagram());
}

SCOUTLINE_QTEST_NET_MAIN(UdpCastTest)

#include "udpcast_test.moc"
