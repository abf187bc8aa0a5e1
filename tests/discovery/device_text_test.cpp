// Device texts, valueOf, client identifiers and the local address list.
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QSet>
#include <QtTest>

#include "SimNetwork.h"
#include "discovery/ClientId.h"
#include "discovery/DeviceText.h"
#include "discovery/LocalAddresses.h"
#include "discovery/SearchUtils.h"

class DeviceTextTest : public QObject {
    Q_OBJECT
private slots:
    void formatLength();
    void valueOf_data();
    void valueOf();
    void markersInsideValuesStay();
    void clientIdShape();
    void clientIdOfSecond_data();
    void clientIdOfSecond();
    void clientIdRepeatsWithinOneSecond();
    void usableAddresses_data();
    void usableAddresses();
    void fillsSelectorWithLoopback();
};

// The format is 81 characters with its six markers; filled with six empty fields it keeps 69.
void DeviceTextTest::formatLength() {
    QCOMPARE(QString::fromLatin1(kDeviceTextFormat).size(), 81);
    const QString text = makeDeviceText(QString(), QString());
    QCOMPARE(text.size(), 81 - 6 * 2);
    QCOMPARE(text.count(QLatin1Char('\t')), 11);
    QCOMPARE(text, QString("IP=\n Platform-Message=\n \t\t\t\t\t\t\t\t\t\t\tMASK= \n Gateway= \n SYS_VER= \n MAC="));
}

void DeviceTextTest::valueOf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QString empty = makeDeviceText(QString(), QString());
    QTest::newRow("empty IP") << empty << "IP="
                              << "";
    QTest::newRow("empty Platform-Message") << empty << "Platform-Message="
                                            << "";
    QTest::newRow("empty MASK keeps its blank") << empty << "MASK="
                                                << " ";
    QTest::newRow("empty Gateway keeps its blank") << empty << "Gateway="
                                                   << " ";
    QTest::newRow("empty SYS_VER keeps its blank") << empty << "SYS_VER="
                                                   << " ";
    QTest::newRow("empty MAC") << empty << "MAC="
                               << "";
    const QString ipc = makeDeviceText("192.168.1.10", "IPC");
    QTest::newRow("filled IP") << ipc << "IP="
                               << "192.168.1.10";
    QTest::newRow("filled Platform-Message") << ipc << "Platform-Message="
                                             << "IPC";
    QTest::newRow("CR LF line end") << "IMAGE+/1.0  200 OK\r\nIP=127.0.0.2\r\nMASK=255.0.0.0\r\n"
                                    << "IP="
                                    << "127.0.0.2";
    QTest::newRow("NUL ends the value") << QString::fromLatin1("IP=1.2\0tail", 11) << "IP="
                                        << "1.2";
    QTest::newRow("key at the end") << "Platform-Message=x\nIP="
                                    << "IP="
                                    << "";
    QTest::newRow("value runs to the end") << "MASK=1\nIP=127.0.0.9"
                                           << "IP="
                                           << "127.0.0.9";
    QTest::newRow("missing key") << "IP=127.0.0.2\nMASK=255.0.0.0"
                                 << "Gateway="
                                 << "";
    QTest::newRow("case-sensitive") << "ip=127.0.0.2"
                                    << "IP="
                                    << "";
    QTest::newRow("first occurrence") << "IP=127.0.0.2\nIP=127.0.0.3"
                                      << "IP="
                                      << "127.0.0.2";
    QTest::newRow("empty key") << "first line\nsecond"
                               << ""
                               << "first line";
}

void DeviceTextTest::valueOf() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QVariant result = ::valueOf(text, key);
    QCOMPARE(result.userType(), int(QMetaType::QString));
    QCOMPARE(result.toString(), value);
}

// Guards the sound filling: a "%3" inside a name stays as it is, where six chained arg() calls would replace it.
void DeviceTextTest::markersInsideValuesStay() {
    const QString text = makeDeviceText("127.0.0.2", "Cam%3 %1");
    QCOMPARE(::valueOf(text, "Platform-Message=").toString(), QString("Cam%3 %1"));
    QCOMPARE(::valueOf(text, "MASK=").toString(), QString(" "));
    QCOMPARE(::valueOf(text, "MAC=").toString(), QString());
}

// Over many seconds every letter of a to y and A to Y occurs in the last ten, and nothing else does.
void DeviceTextTest::clientIdShape() {
    QCOMPARE(QByteArray::fromBase64(QByteArray(kClientIdPrefix)).toBase64(), QByteArray(kClientIdPrefix));
    QCOMPARE(makeClientId().size(), 30);
    QSet<QChar> letters;
    for (std::time_t second = 1767225600; second < 1767225600 + 2000; ++second) {
        const QString id = makeClientId(second);
        QCOMPARE(id.size(), 30);
        QVERIFY(id.startsWith(QLatin1String(kClientIdPrefix)));
        for (QChar c : id.right(10)) {
            QVERIFY2((c >= 'a' && c <= 'y') || (c >= 'A' && c <= 'Y'), qPrintable(id));
            letters.insert(c);
        }
    }
    QCOMPARE(letters.size(), 2 * 25);
}

// The identifiers of a few seconds: the first draw of each letter picks its case (even: lower).
void DeviceTextTest::clientIdOfSecond_data() {
    QTest::addColumn<qint64>("second");
    QTest::addColumn<QString>("letters");
    QTest::newRow("1") << qint64(1) << "LPKrVcjBbl";
    QTest::newRow("2026-01-01") << qint64(1767225600) << "texwkcraLt";
    QTest::newRow("2033-05-18") << qint64(2000000000) << "wWNkOcxvOq";
}

void DeviceTextTest::clientIdOfSecond() {
    QFETCH(qint64, second);
    QFETCH(QString, letters);
    QCOMPARE(makeClientId(std::time_t(second)), QLatin1String(kClientIdPrefix) + letters);
}

void DeviceTextTest::clientIdRepeatsWithinOneSecond() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QString a = makeClientId(), b = makeClientId();
        if (QDateTime::currentSecsSinceEpoch() != before) continue;  // crossed a second
        QCOMPARE(a, b);
        return;
    }
    QFAIL("no two identifiers made within one second");
}

void DeviceTextTest::usableAddresses_data() {
    QTest::addColumn<QVector<QStringList>>("adapters");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("unassigned adapter") << QVector<QStringList>{{"0.0.0.0"}, {"192.0.2.7"}} << QStringList{"192.0.2.7"};
    QTest::newRow("two addresses on one adapter")
        << QVector<QStringList>{{"192.0.2.7", "198.51.100.3"}, {"203.0.113.9"}}
        << QStringList{"192.0.2.7", "198.51.100.3", "203.0.113.9"};
    QTest::newRow("texts containing 0.0.0.0")
        << QVector<QStringList>{{"10.0.0.0", "100.0.0.0", "10.0.0.1"}} << QStringList{"10.0.0.1"};
    QTest::newRow("no adapters") << QVector<QStringList>{} << QStringList{};
}

void DeviceTextTest::usableAddresses() {
    QFETCH(QVector<QStringList>, adapters);
    QFETCH(QStringList, expected);
    QCOMPARE(LocalAddresses::usable(adapters), expected);
}

void DeviceTextTest::fillsSelectorWithLoopback() {
    QComboBox combo;
    combo.addItem("kept");
    SearchUtils utils;
    utils.fillLocalAddresses(&combo);
    QCOMPARE(utils.localAddresses, QStringList{"127.0.0.1"});
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(0), QString("kept"));
    QCOMPARE(combo.itemText(1), QString("127.0.0.1"));
    QVERIFY(combo.itemIcon(1).isNull());
    QVERIFY(!combo.itemData(1).isValid());
}

int main(int argc, char** argv) {
    if (!sim::requirePrivateNetwork()) return 1;
    QApplication app(argc, argv);
    DeviceTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "device_text_test.moc"
