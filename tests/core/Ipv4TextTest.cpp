// Dotted IPv4 texts and wire values, and the address check of the settings dialog and stream addresses.
#include <QtTest>

#include "core/Ipv4Text.h"

class Ipv4TextTest : public QObject {
    Q_OBJECT

private slots:
    void toText_data();
    void toText();
    void fromText_data();
    void fromText();
    void address_data();
    void address();
};

void Ipv4TextTest::toText_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("first octet lowest") << 0x0101A8C0u << "192.168.1.1";
    QTest::newRow("zero") << 0u << "0.0.0.0";
    QTest::newRow("all ones") << 0xFFFFFFFFu << "255.255.255.255";
    QTest::newRow("10.0.0.1") << 0x0100000Au << "10.0.0.1";
}

void Ipv4TextTest::toText() {
    QFETCH(uint, value);
    QFETCH(QString, text);
    QCOMPARE(ipToString(value), text);
}

void Ipv4TextTest::fromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("value");
    QTest::newRow("dotted") << "192.168.1.1" << 0x0101A8C0u;
    QTest::newRow("256 spills into the next octet") << "1.256.0.0" << 0x00010001u;
    QTest::newRow("256 in the last octet is lost") << "10.0.0.256" << 0x0000000Au;
    QTest::newRow("parts after the fourth ignored") << "1.2.3.4.5" << 0x04030201u;
    QTest::newRow("missing parts read as 0") << "1.2" << 0x00000201u;
    QTest::newRow("not a number reads as 0") << "a.2.b.4" << 0x04000200u;
    QTest::newRow("leading zero read in base 10") << "010.0.0.1" << 0x0100000Au;
    QTest::newRow("empty") << "" << 0u;
}

void Ipv4TextTest::fromText() {
    QFETCH(QString, text);
    QFETCH(uint, value);
    QCOMPARE(ipFromString(text), uint32_t(value));
}

void Ipv4TextTest::address_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "192.168.1.10" << true;
    QTest::newRow("0.0.0.0") << "0.0.0.0" << true;
    QTest::newRow("255.255.255.255") << "255.255.255.255" << true;
    QTest::newRow("every octet width") << "1.10.100.249" << true;
    QTest::newRow("leading zero") << "192.168.001.10" << false;
    QTest::newRow("two zeros") << "00.1.1.1" << false;
    QTest::newRow("octet above 255") << "127.0.0.256" << false;
    QTest::newRow("300") << "300.1.1.1" << false;
    QTest::newRow("three parts") << "127.0.9" << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false;
    QTest::newRow("trailing dot") << "1.2.3.4." << false;
    QTest::newRow("trailing blank") << "127.0.0.9 " << false;
    QTest::newRow("leading blank") << " 127.0.0.9" << false;
    QTest::newRow("trailing line feed") << "127.0.0.9\n" << false;
    QTest::newRow("sign") << "+1.2.3.4" << false;
    QTest::newRow("other digits") << QString::fromUtf8("1.2.3.\u0664") << false;
    QTest::newRow("port") << "1.2.3.4:80" << false;
    QTest::newRow("empty") << "" << false;
}

void Ipv4TextTest::address() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isIpv4Address(text), valid);
}

QTEST_GUILESS_MAIN(Ipv4TextTest)
#include "Ipv4TextTest.moc"
