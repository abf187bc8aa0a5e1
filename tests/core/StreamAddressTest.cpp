// The form of stream addresses, with the reason a broken one is refused.
#include <QtTest>

#include "core/StreamAddress.h"

Q_DECLARE_METATYPE(StreamAddress::Reason)

class StreamAddressTest : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
};

void StreamAddressTest::check_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<StreamAddress::Reason>("reason");
    const auto valid = StreamAddress::Valid;
    const auto address = StreamAddress::AddressError;
    const auto port = StreamAddress::PortError;
    QTest::newRow("address and port") << "rtmp://127.0.0.9:1935/live" << valid;
    QTest::newRow("address without port") << "rtmp://127.0.0.9/live" << valid;
    QTest::newRow("highest port") << "rtmp://127.0.0.9:65535/" << valid;
    QTest::newRow("port too high") << "rtmp://127.0.0.9:65536/live" << port;
    QTest::newRow("port far too high") << "rtmp://127.0.0.9:99999999999/live" << port;
    QTest::newRow("scheme inside the text") << "see rtmp://127.0.0.9/live" << valid;
    QTest::newRow("host name") << "rtmp://live.example.org/app" << valid;
    QTest::newRow("host name and port") << "rtmp://live.example.org:1935/app" << valid;
    QTest::newRow("port of a host name unchecked") << "rtmp://live.example.org:70000/app" << valid;
    QTest::newRow("zero before the dot reads as a name") << "rtmp://0.example.org/app" << valid;
    QTest::newRow("octet too high") << "rtmp://256.1.1.1/live" << address;
    QTest::newRow("leading zero octet") << "rtmp://127.0.0.09/live" << address;
    QTest::newRow("number before the dot") << "rtmp://12.example/live" << address;
    QTest::newRow("any character separates labels") << "rtmp://localhost/live" << valid;
    QTest::newRow("host of two characters") << "rtmp://ab/live" << address;
    QTest::newRow("name of 255") << "rtmp://" + QString(251, 'a') + ".org/live" << valid;
    QTest::newRow("name of 256") << "rtmp://" + QString(252, 'a') + ".org/live" << address;
    QTest::newRow("two separators in a row") << "rtmp://live__cam.org/app" << address;
    QTest::newRow("label starting with a hyphen") << "rtmp://live.-example.org/app" << address;
    QTest::newRow("empty host") << "rtmp:///live" << address;
    QTest::newRow("no scheme") << "http://127.0.0.9/live" << address;
    QTest::newRow("slash only before the scheme") << "/x rtmp://127.0.0.9:1935" << address;
    QTest::newRow("no slash") << "rtmp://127.0.0.9:1935" << address;
    QTest::newRow("empty") << "" << address;
}

void StreamAddressTest::check() {
    QFETCH(QString, address);
    QFETCH(StreamAddress::Reason, reason);
    QCOMPARE(StreamAddress::check(address), reason);
}

QTEST_APPLESS_MAIN(StreamAddressTest)
#include "StreamAddressTest.moc"
