// The camera's network record read into the form's values and written back from them.
#include <camwire/ProtocolRecords.h>

#include <QtTest>
#include <cstring>

#include "core/NetworkParams.h"

namespace {

using camwire::NetworkParamsRecord;
namespace netrec = camwire::netrec;

// A record as a camera sends it: every address field distinct, bytes 38-45 with values of their own.
QByteArray cameraRecord() {
    QByteArray bytes(netrec::size, '\0');
    const uint32_t addresses[] = {0x0200007Fu, 0x00FFFFFFu, 0x0100007Fu, 0x04040808u, 0x09090909u};
    for (int i = 0; i < 5; ++i) camwire::putU32(bytes.data() + 4 * i, addresses[i]);
    std::memcpy(bytes.data() + netrec::mac, "3c:11:22:33:44:55", 17);
    for (int i = 0; i < netrec::opaqueSize; ++i) bytes[netrec::opaque + i] = char(0xA1 + i);
    bytes[netrec::assign] = 1;
    return bytes;
}

void load(NetworkParamsRecord& record, const QByteArray& bytes) {
    std::memcpy(record, bytes.constData(), netrec::size);
}

QByteArray bytesOf(const NetworkParamsRecord& record) {
    return QByteArray(reinterpret_cast<const char*>(record), netrec::size);
}

QByteArray u32(uint32_t value) {
    QByteArray bytes(4, '\0');
    camwire::putU32(bytes.data(), value);
    return bytes;
}

}  // namespace

class NetworkParamsTest : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void write_data();
    void write();
    void writtenValuesReadBack();
};

void NetworkParamsTest::read_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("assign");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("dns");
    QTest::addColumn<QString>("mac");
    const QByteArray camera = cameraRecord();
    QTest::newRow("as the camera sends it") << camera << 1 << "127.0.0.2"
                                            << "255.255.255.0"
                                            << "127.0.0.1"
                                            << "8.8.4.4"
                                            << "3c:11:22:33:44:55";
    QByteArray fullMac = camera;
    std::memcpy(fullMac.data() + netrec::mac, "3c:11:22:33:44:55:6", netrec::macSize);
    QTest::newRow("MAC field without a zero byte") << fullMac << 1 << "127.0.0.2"
                                                   << "255.255.255.0"
                                                   << "127.0.0.1"
                                                   << "8.8.4.4"
                                                   << "3c:11:22:33:44:55:";
    QByteArray manual = camera;
    manual[netrec::assign] = 0;
    QTest::newRow("manual") << manual << 0 << "127.0.0.2"
                            << "255.255.255.0"
                            << "127.0.0.1"
                            << "8.8.4.4"
                            << "3c:11:22:33:44:55";
    QByteArray highAssign = camera;
    highAssign[netrec::assign] = char(0xC8);
    QTest::newRow("assignment byte unsigned") << highAssign << 200 << "127.0.0.2"
                                              << "255.255.255.0"
                                              << "127.0.0.1"
                                              << "8.8.4.4"
                                              << "3c:11:22:33:44:55";
    QTest::newRow("nothing read") << QByteArray(netrec::size, '\0') << 0 << "0.0.0.0"
                                  << "0.0.0.0"
                                  << "0.0.0.0"
                                  << "0.0.0.0"
                                  << "";
}

void NetworkParamsTest::read() {
    QFETCH(QByteArray, record);
    QFETCH(int, assign);
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, dns);
    QFETCH(QString, mac);
    NetworkParamsRecord raw;
    load(raw, record);
    const NetworkParams::Values values = NetworkParams::read(raw);
    QCOMPARE(values.assign, assign);
    QCOMPARE(values.ip, ip);
    QCOMPARE(values.mask, mask);
    QCOMPARE(values.gateway, gateway);
    QCOMPARE(values.dns, dns);
    QCOMPARE(values.mac, mac);
}

void NetworkParamsTest::write_data() {
    QTest::addColumn<int>("secondDns");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QByteArray>("macField");
    QTest::addColumn<QByteArray>("dns2");
    const QByteArray keptDns2 = u32(0x09090909u);
    const QByteArray repeated = u32(0x01010101u);
    const QByteArray mac17("02:00:00:00:00:01");
    QTest::newRow("preferred DNS repeated")
        << int(NetworkParams::RepeatPreferredDns) << QString(mac17) << mac17 + QByteArray(1, '\0') << repeated;
    QTest::newRow("second DNS kept") << int(NetworkParams::KeepSecondDns) << QString(mac17)
                                     << mac17 + QByteArray(1, '\0') << keptDns2;
    QTest::newRow("short MAC zero-filled")
        << int(NetworkParams::RepeatPreferredDns) << "02:00" << QByteArray("02:00") + QByteArray(13, '\0') << repeated;
    QTest::newRow("long MAC cut at 18 bytes") << int(NetworkParams::RepeatPreferredDns) << "02:00:00:00:00:01:99"
                                              << QByteArray("02:00:00:00:00:01:") << repeated;
    QTest::newRow("MAC text in Latin-1") << int(NetworkParams::RepeatPreferredDns) << QString::fromUtf8("\u00e9")
                                         << QByteArray("\xe9") + QByteArray(17, '\0') << repeated;
    QTest::newRow("empty MAC") << int(NetworkParams::KeepSecondDns) << "" << QByteArray(18, '\0') << keptDns2;
}

void NetworkParamsTest::write() {
    QFETCH(int, secondDns);
    QFETCH(QString, mac);
    QFETCH(QByteArray, macField);
    QFETCH(QByteArray, dns2);
    NetworkParamsRecord record;
    load(record, cameraRecord());
    NetworkParams::Values values;
    values.assign = 0;
    values.ip = "127.0.0.9";
    values.mask = "255.255.0.0";
    values.gateway = "127.0.0.254";
    values.dns = "1.1.1.1";
    values.mac = mac;
    NetworkParams::write(values, NetworkParams::SecondDns(secondDns), record);

    const QByteArray expected = u32(0x0900007Fu) + u32(0x0000FFFFu) + u32(0xFE00007Fu) + u32(0x01010101u) + dns2 +
                                macField + cameraRecord().mid(netrec::opaque, netrec::opaqueSize) + QByteArray(1, '\0');
    QCOMPARE(bytesOf(record).toHex(' '), expected.toHex(' '));
}

void NetworkParamsTest::writtenValuesReadBack() {
    NetworkParamsRecord record = {};
    NetworkParams::Values values;
    values.assign = 1;
    values.ip = "10.1.2.3";
    values.mask = "255.255.255.128";
    values.gateway = "10.1.2.1";
    values.dns = "10.1.2.53";
    values.mac = "3c:aa:bb:cc:dd:ee";
    NetworkParams::write(values, NetworkParams::RepeatPreferredDns, record);
    const NetworkParams::Values read = NetworkParams::read(record);
    QCOMPARE(read.assign, values.assign);
    QCOMPARE(read.ip, values.ip);
    QCOMPARE(read.mask, values.mask);
    QCOMPARE(read.gateway, values.gateway);
    QCOMPARE(read.dns, values.dns);
    QCOMPARE(read.mac, values.mac);
    QCOMPARE(camwire::getU32(record + netrec::dns2), camwire::getU32(record + netrec::dns));
}

QTEST_GUILESS_MAIN(NetworkParamsTest)
#include "NetworkParamsTest.moc"
