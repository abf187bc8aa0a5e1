// Service address filter and the address-class table.
#include <QtTest>

#include "onvif/OnvifClient.h"

class OnvifAddressTest : public QObject {
    Q_OBJECT
private slots:
    void normalize_data();
    void normalize();
    void nullSourceLeavesBuffer();
    void classTable_data();
    void classTable();
};

void OnvifAddressTest::normalize_data() {
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("expected");
    QTest::newRow("leading zeros") << "http://192.168.001.010/onvif/device_service"
                                   << "http://192.168.1.10/onvif/device_service";
    QTest::newRow("zero numbers") << "http://010.000.000.001/onvif/device_service"
                                  << "http://10.0.0.1/onvif/device_service";
    QTest::newRow("plain before slash") << "http://192.168.1.100/onvif"
                                        << "http://192.168.1.100/onvif";
    QTest::newRow("plain before colon") << "http://192.168.1.100:80/onvif"
                                        << "http://192.168.1.100:80/onvif";
    QTest::newRow("port and path unchanged") << "http://192.168.001.010:08080/a/00"
                                             << "http://192.168.1.10:08080/a/00";
    QTest::newRow("second address unchanged") << "http://010.0.0.1/x http://010.0.0.2/y"
                                              << "http://10.0.0.1/x http://010.0.0.2/y";
    QTest::newRow("all behind a space unchanged") << "http://10.0.0.1/x 1.02.3.4"
                                                  << "http://10.0.0.1/x 1.02.3.4";
    QTest::newRow("zero last is kept") << "http://10.0.0.100"
                                       << "http://10.0.0.100";
    QTest::newRow("double zero last") << "http://10.0.0.00"
                                      << "http://10.0.0.0";
    QTest::newRow("zero first ends all") << "0http://1.2.3.4/"
                                         << "";
    QTest::newRow("empty") << ""
                           << "";
}

void OnvifAddressTest::normalize() {
    QFETCH(QString, src);
    QFETCH(QString, expected);
    char dst[kOnvifServiceAddressBuffer] = {};
    onvif_normalize_xaddr(dst, src.toLatin1().constData());
    QCOMPARE(QString::fromLatin1(dst), expected);
}

void OnvifAddressTest::nullSourceLeavesBuffer() {
    char dst[8] = "keep";
    onvif_normalize_xaddr(dst, nullptr);
    QCOMPARE(QString::fromLatin1(dst), QStringLiteral("keep"));
}

void OnvifAddressTest::classTable_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");  // empty: none
    QTest::addColumn<int>("prefix");
    QTest::newRow("class A") << "10.1.2.3"
                             << "255.0.0.0" << 8;
    QTest::newRow("class A low") << "1.0.0.1"
                                 << "255.0.0.0" << 8;
    QTest::newRow("class A high") << "126.9.9.9"
                                  << "255.0.0.0" << 8;
    QTest::newRow("class B low") << "128.0.0.1"
                                 << "255.255.0.0" << 16;
    QTest::newRow("class B high") << "191.255.255.254"
                                  << "255.255.0.0" << 16;
    QTest::newRow("class B") << "172.16.0.9"
                             << "255.255.0.0" << 16;
    QTest::newRow("169 not link-local") << "169.25.1.1"
                                        << "255.255.0.0" << 16;
    QTest::newRow("class C") << "192.168.5.20"
                             << "255.255.255.0" << 24;
    QTest::newRow("class C low") << "192.0.0.1"
                                 << "255.255.255.0" << 24;
    QTest::newRow("class C high") << "223.1.1.1"
                                  << "255.255.255.0" << 24;
    QTest::newRow("link-local") << "169.254.7.7"
                                << "" << -1;
    QTest::newRow("loopback") << "127.0.0.1"
                              << "" << -1;
    QTest::newRow("multicast low") << "224.0.0.1"
                                   << "" << -1;
    QTest::newRow("multicast") << "230.1.1.1"
                               << "" << -1;
    QTest::newRow("zero") << "0.1.2.3"
                          << "" << -1;
    QTest::newRow("empty first part") << ".1.2.3"
                                      << "" << -1;
    QTest::newRow("no full stop") << "192168"
                                  << "" << -1;
    QTest::newRow("long part") << "0192.168.1.1"
                               << "" << -1;
    QTest::newRow("not a number") << "abc.1.2.3"
                                  << "" << -1;
    QTest::newRow("empty") << ""
                           << "" << -1;
}

void OnvifAddressTest::classTable() {
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(int, prefix);
    const QByteArray text = ip.toLatin1();
    const char* got = onvif_class_mask(text.constData());
    QCOMPARE(QString::fromLatin1(got ? got : ""), mask);
    QCOMPARE(onvif_class_prefix_length(text.constData()), prefix);
}

QTEST_APPLESS_MAIN(OnvifAddressTest)
#include "address_test.moc"
