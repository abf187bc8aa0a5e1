// The settings dialog's value conversions: IPv4 texts and MAC generation with a given clock.
#include <QtTest>

#include "DeviceInfo.h"

class DeviceInfoValuesTest : public QObject {
    Q_OBJECT

private slots:
    void ipToText_data();
    void ipToText();
    void ipFromText_data();
    void ipFromText();
    void generatedMac_data();
    void generatedMac();
    void sameBlockOfMillisecondsSameMac();
};

void DeviceInfoValuesTest::ipToText_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("first octet lowest") << 0x0101A8C0u << "192.168.1.1";
    QTest::newRow("zero") << 0u << "0.0.0.0";
    QTest::newRow("all ones") << 0xFFFFFFFFu << "255.255.255.255";
    QTest::newRow("10.0.0.1") << 0x0100000Au << "10.0.0.1";
}

void DeviceInfoValuesTest::ipToText() {
    QFETCH(uint, value);
    QFETCH(QString, text);
    QCOMPARE(ipToString(value), text);
}

void DeviceInfoValuesTest::ipFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("value");
    QTest::newRow("dotted") << "192.168.1.1" << 0x0101A8C0u;
    QTest::newRow("256 spills into the next octet") << "1.256.0.0" << ipFromString("1.0.1.0");
    QTest::newRow("256 in the last octet is lost") << "10.0.0.256" << ipFromString("10.0.0.0");
    QTest::newRow("parts after the fourth ignored") << "1.2.3.4.5" << 0x04030201u;
    QTest::newRow("missing parts read as 0") << "1.2" << 0x00000201u;
    QTest::newRow("not a number reads as 0") << "a.2.b.4" << 0x04000200u;
    QTest::newRow("empty") << "" << 0u;
}

void DeviceInfoValuesTest::ipFromText() {
    QFETCH(QString, text);
    QFETCH(uint, value);
    QCOMPARE(ipFromString(text), uint32_t(value));
}

void DeviceInfoValuesTest::generatedMac_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("generated");
    const QDateTime june6(QDate(2023, 6, 6), QTime(12, 34, 56, 789));
    const QDateTime jan1(QDate(2024, 1, 1), QTime(0, 0, 0, 0));
    QTest::newRow("47 digits, last one missing") << "aa:bb:cc:dd:ee:ff" << june6 << "aa:1e:d9:99:17:18";
    QTest::newRow("48 digits from day 16")
        << "00:11:22:33:44:55" << QDateTime(QDate(2023, 6, 16), june6.time()) << "00:1e:da:0c:8b:8c";
    QTest::newRow("end of 2024") << "3c:11:22:33:44:55" << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))
                                 << "3c:1f:33:f7:ef:bf";
    QTest::newRow("upper-case letter reads as 0") << "3C:11:22:33:44:55" << jan1 << "30:1f:04:40:00:00";
    QTest::newRow("ff") << "ff:00:00:00:00:00" << jan1 << "ff:1f:04:40:00:00";
    QTest::newRow("one character") << "a" << jan1 << "a0:1f:04:40:00:00";
    QTest::newRow("empty") << "" << jan1 << "00:1f:04:40:00:00";
}

void DeviceInfoValuesTest::generatedMac() {
    QFETCH(QString, current);
    QFETCH(QDateTime, now);
    QFETCH(QString, generated);
    DeviceInfo dialog{DeviceRecord()};
    QCOMPARE(dialog.generateMACAt(current, now), generated);
}

void DeviceInfoValuesTest::sameBlockOfMillisecondsSameMac() {
    DeviceInfo dialog{DeviceRecord()};
    const QDate day(2023, 6, 6);
    const QString mac = "aa:bb:cc:dd:ee:ff";
    const QString at64 = dialog.generateMACAt(mac, QDateTime(day, QTime(12, 34, 56, 64)));
    QCOMPARE(dialog.generateMACAt(mac, QDateTime(day, QTime(12, 34, 56, 127))), at64);
    QVERIFY(dialog.generateMACAt(mac, QDateTime(day, QTime(12, 34, 56, 128))) != at64);
    QVERIFY(dialog.generateMACAt(mac, QDateTime(day, QTime(12, 34, 56, 63))) != at64);
}

QTEST_MAIN(DeviceInfoValuesTest)
#include "device_info_values_test.moc"
