// Whole searches with OnvifSearch against simulated ONVIF cameras, and its network write.
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

#include "OnvifTestSupport.h"
#include "QtNetworkMain.h"
#include "core/Settings.h"
#include "discovery/DeviceText.h"
#include "onvif/OnvifSearch.h"

namespace {

QString text(const OnvifSearch& search, int i, const char* key) {
    return valueOf(search.foundDeviceTexts().at(i), QLatin1String(key)).toString();
}

int indexOf(const OnvifSearch& search, const std::string& serviceAddress) {
    for (int i = 0; i < search.foundRecords().size(); ++i)
        if (serviceAddress == search.foundRecords().at(i).serviceAddress) return i;
    return -1;
}

}  // namespace

class OnvifSearchTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_cameras.clear(); }
    void accountFromTheSettings();
    void tooLongAccountIsNotCut_data();
    void tooLongAccountIsNotCut();
    void searchReadsEveryField();
    void refusedDeviceTakesItsHostAsIp();
    void secondSearchReplacesTheFirst();
    void unansweredDeviceIsBoundedByTheTimeOuts_data();
    void unansweredDeviceIsBoundedByTheTimeOuts();
    void recordsStopAt256();
    void nothingFoundAtTheRealTimings();
    void setNetwork_data();
    void setNetwork();

private:
    std::unique_ptr<OnvifSearch> newSearch();

    OnvifTraceCapture m_trace;
    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_settings;
    std::vector<std::unique_ptr<sim::SimOnvifCamera>> m_cameras;
};

void OnvifSearchTest::init() {
    QFile::remove(m_dir.filePath("scoutline.ini"));  // a fresh store per test
    m_settings = std::make_unique<Settings>(m_dir.filePath("scoutline.ini"), nullptr);
    QString error;
    QVERIFY(m_settings->setPassword(Settings::OnvifPassword, kOnvifPassword, &error));
}

std::unique_ptr<OnvifSearch> OnvifSearchTest::newSearch() {
    auto search = std::make_unique<OnvifSearch>(kLocalAddress, *m_settings);
    search->setTiming(shortOnvifTiming());
    return search;
}

void OnvifSearchTest::accountFromTheSettings() {
    m_settings->setOnvifUser("operator");
    m_cameras = startOnvifCameras(1);
    QVERIFY(!m_cameras.empty());
    m_cameras[0]->device.setAccount("operator", kOnvifPassword);
    auto search = newSearch();
    QVERIFY(search->search());
    for (const sim::SimOnvifCall& call : m_cameras[0]->device.snapshot().calls) QVERIFY(call.authorised);
}

void OnvifSearchTest::tooLongAccountIsNotCut_data() {
    QTest::addColumn<int>("userLength");
    QTest::addColumn<int>("passwordLength");
    QTest::addColumn<bool>("fits");
    QTest::newRow("63-character password") << 5 << 63 << true;
    QTest::newRow("64-character password") << 5 << 64 << false;
    QTest::newRow("63-character user") << 63 << 9 << true;
    QTest::newRow("64-character user") << 64 << 9 << false;
}

void OnvifSearchTest::tooLongAccountIsNotCut() {
    QFETCH(int, userLength);
    QFETCH(int, passwordLength);
    QFETCH(bool, fits);
    const std::string user(userLength, 'u'), password(passwordLength, 'p');
    auto search = newSearch();
    QCOMPARE(search->setAccount(QString::fromStdString(user), QString::fromStdString(password)), fits);
    m_cameras = startOnvifCameras(1);
    QVERIFY(!m_cameras.empty());
    m_cameras[0]->device.setAccount(user, password);
    QVERIFY(search->search());
    // A fitting account is used whole; one that does not fit is emptied, and the device refuses it.
    QCOMPARE(text(*search, 0, "Platform-Message="), fits ? QStringLiteral("SimCam-IP") : QString());
}

void OnvifSearchTest::searchReadsEveryField() {
    m_cameras = startOnvifCameras(3);
    QCOMPARE(int(m_cameras.size()), 3);
    auto search = newSearch();
    QVERIFY(search->search());
    QCOMPARE(search->foundRecords().size(), 3);
    QCOMPARE(search->foundDeviceTexts().size(), 3);
    const int i = indexOf(*search, m_cameras[1]->device.serviceAddress());
    QVERIFY(i >= 0);
    QCOMPARE(text(*search, i, "IP="), QStringLiteral("192.168.1.3"));
    QCOMPARE(text(*search, i, "Platform-Message="), QStringLiteral("SimCam-IP"));
    QCOMPARE(text(*search, i, "MASK="), QStringLiteral("255.255.255.0 "));
    QCOMPARE(text(*search, i, "Gateway="), QStringLiteral("192.168.1.1 "));
    QCOMPARE(text(*search, i, "SYS_VER="), QStringLiteral("V5.4.0 build 210101 "));
    QCOMPARE(text(*search, i, "MAC="), QStringLiteral("00:1A:2B:00:00:03"));
    const QString deviceText = search->foundDeviceTexts().at(i);
    QVERIFY(deviceText.startsWith("IP=192.168.1.3\n Platform-Message=SimCam-IP\n \t\t\t\t\t\t\t\tMASK="));
    const OnvifDeviceRecord& r = search->foundRecords().at(i);
    QCOMPARE(QString(r.dns), QStringLiteral("192.168.1.2"));
    QCOMPARE(QString(r.dhcp), QStringLiteral("0"));
    QCOMPARE(QString(r.mainStreamUri), QStringLiteral("rtsp://127.0.0.3:554/Profile_1"));
    QCOMPARE(QString(r.subStreamUri), QStringLiteral("rtsp://127.0.0.3:554/Profile_2"));
    QVERIFY(m_cameras[1]->device.snapshot().operations() == deviceQueryOrder());
}

void OnvifSearchTest::refusedDeviceTakesItsHostAsIp() {
    m_cameras = startOnvifCameras(1);
    QVERIFY(!m_cameras.empty());
    m_cameras[0]->device.setAccount("admin", "another");
    auto search = newSearch();
    QVERIFY(search->search());
    QCOMPARE(search->foundRecords().size(), 1);
    QCOMPARE(text(*search, 0, "IP="), QStringLiteral("127.0.0.2"));
    QCOMPARE(text(*search, 0, "Platform-Message="), QString());
    QCOMPARE(text(*search, 0, "MASK="), QStringLiteral(" "));
    QCOMPARE(text(*search, 0, "Gateway="), QStringLiteral(" "));
    QCOMPARE(text(*search, 0, "SYS_VER="), QStringLiteral(" "));
    QCOMPARE(text(*search, 0, "MAC="), QString());
    // The refusal stays in the context: the device's later queries send nothing.
    QCOMPARE(int(m_cameras[0]->device.snapshot().calls.size()), 1);
}

void OnvifSearchTest::secondSearchReplacesTheFirst() {
    m_cameras = startOnvifCameras(2);
    auto search = newSearch();
    QVERIFY(search->search());
    QCOMPARE(search->foundRecords().size(), 2);
    m_cameras.pop_back();
    QVERIFY(search->search());
    QCOMPARE(search->foundRecords().size(), 1);
    QCOMPARE(search->foundDeviceTexts().size(), 1);
    m_cameras.clear();
    QVERIFY(!search->search());
    QVERIFY(search->foundRecords().isEmpty());
    QVERIFY(search->foundDeviceTexts().isEmpty());
}

void OnvifSearchTest::unansweredDeviceIsBoundedByTheTimeOuts_data() {
    QTest::addColumn<bool>("connects");  // false: the device takes no connection
    QTest::addColumn<QString>("model");  // of the silent device
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("lastCall");
    QTest::addColumn<bool>("realWaits");
    QTest::addColumn<int>("atLeast");  // ms: the discovery and one query wait for the silent device
    QTest::addColumn<int>("below");
    // A write wait in the place of the query wait would show.
    const OnvifTiming t = shortOnvifTiming();
    const int atLeast = discoveryAtLeastMs(t) + t.queryTimeoutMs, below = discoveryAtLeastMs(t) + t.writeTimeoutMs;
    QTest::newRow("no answer to the second query")
        << true << "SimCam-IP" << QString() << "GetNetworkInterfaces" << false << atLeast << below;
    QTest::newRow("no connection") << false << QString() << "127.0.0.2" << QString() << false << atLeast << below;
    // 2.2 s of discovery and the 5-s connect wait.
    QTest::newRow("no connection at the real waits")
        << false << QString() << "127.0.0.2" << QString() << true << 7200 << 8700;
}

void OnvifSearchTest::unansweredDeviceIsBoundedByTheTimeOuts() {
    QFETCH(bool, connects);
    QFETCH(QString, model);
    QFETCH(QString, ip);
    QFETCH(QString, lastCall);
    QFETCH(bool, realWaits);
    QFETCH(int, atLeast);
    QFETCH(int, below);
    m_cameras = startOnvifCameras(2);
    QCOMPARE(int(m_cameras.size()), 2);
    if (connects)
        m_cameras[0]->device.setAnswer("GetNetworkInterfaces", sim::SimOnvifAnswer::Silent);
    else
        m_cameras[0]->camera.setSilent(true);  // its discovery still answers
    // The other one refuses a later query: whichever comes first, the second starts clean.
    m_cameras[1]->device.setAnswer("GetNetworkDefaultGateway", sim::SimOnvifAnswer::Refuse);
    auto search = newSearch();
    if (realWaits) search->setTiming(OnvifTiming());
    bool found = false;
    const qint64 ms = timedCall([&] { found = search->search(); }, below, [this] { m_cameras[0]->stop(); });
    ONVIF_VERIFY_LASTED(ms, atLeast, below);
    QVERIFY(found);
    QCOMPARE(search->foundRecords().size(), 2);
    const int silent = indexOf(*search, m_cameras[0]->device.serviceAddress());
    const int other = indexOf(*search, m_cameras[1]->device.serviceAddress());
    QVERIFY(silent >= 0 && other >= 0);
    // Filled before the silence; nothing after it.
    QCOMPARE(text(*search, silent, "Platform-Message="), model);
    QCOMPARE(text(*search, silent, "IP="), ip);
    QCOMPARE(text(*search, silent, "Gateway="), QStringLiteral(" "));
    const std::vector<std::string> operations = m_cameras[0]->device.snapshot().operations();
    QCOMPARE(QString::fromStdString(operations.empty() ? std::string() : operations.back()), lastCall);
    QCOMPARE(text(*search, other, "IP="), QStringLiteral("192.168.1.3"));
    QCOMPARE(text(*search, other, "Gateway="), QStringLiteral(" "));
    QCOMPARE(m_cameras[1]->device.snapshot().operations().back(), std::string("GetNetworkDefaultGateway"));
}

// Matches beyond the work buffer are not listed; each names a device that refuses the connection.
void OnvifSearchTest::recordsStopAt256() {
    m_cameras = startOnvifCameras(1);
    QVERIFY(!m_cameras.empty());
    sim::OnvifDiscoveryOptions many;
    many.xaddrs = "http://" + sim::cameraAddress(200) + ":8080/onvif/device_service";
    many.answers = 257;
    m_cameras[0]->discovery.setOptions(many);
    auto search = newSearch();
    OnvifTiming timing = shortOnvifTiming();
    timing.probeTimeoutMs = 5000;  // a loaded machine can hold up the 257 answers for seconds
    search->setTiming(timing);
    QVERIFY(search->search());
    QCOMPARE(search->foundRecords().size(), 256);
    QCOMPARE(search->foundDeviceTexts().size(), 256);
    QCOMPARE(text(*search, 255, "IP="), QString::fromStdString(sim::cameraAddress(200)));
}

void OnvifSearchTest::nothingFoundAtTheRealTimings() {
    OnvifSearch search(kLocalAddress, *m_settings);
    QVERIFY(!search.search());
    QVERIFY(search.foundRecords().isEmpty());
    QVERIFY(search.foundDeviceTexts().isEmpty());
}

void OnvifSearchTest::setNetwork_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("reboot");
    QTest::addColumn<bool>("written");
    QTest::newRow("written") << "normal" << false << true;
    QTest::newRow("written, reboot needed") << "normal" << true << true;
    QTest::newRow("Sender fault") << "refuse" << false << false;
    QTest::newRow("Receiver fault") << "fault" << false << false;
}

void OnvifSearchTest::setNetwork() {
    QFETCH(QString, answer);
    QFETCH(bool, reboot);
    QFETCH(bool, written);
    m_cameras = startOnvifCameras(1);
    QVERIFY(!m_cameras.empty());
    sim::SimOnvifDevice& device = m_cameras[0]->device;
    sim::SimOnvifState state = device.snapshot().state;
    state.rebootNeeded = reboot;
    device.setState(state);
    if (answer != "normal")
        device.setAnswer("SetNetworkInterfaces",
                         answer == "refuse" ? sim::SimOnvifAnswer::Refuse : sim::SimOnvifAnswer::Fault);
    auto search = newSearch();
    QVERIFY(search->search());
    OnvifDeviceRecord record = search->foundRecords().at(0);
    std::strcpy(record.ip, "172.20.1.5");
    QCOMPARE(search->setNetwork(record), written);
    const auto seen = device.snapshot();
    QCOMPARE(seen.operations().back(), std::string("SetNetworkInterfaces"));
    QCOMPARE(QString::fromStdString(seen.state.interfaces[0].manualAddress),
             written ? QStringLiteral("172.20.1.5") : QStringLiteral("192.168.1.2"));
}

SCOUTLINE_QTEST_NET_MAIN(OnvifSearchTest)
#include "search_test.moc"
