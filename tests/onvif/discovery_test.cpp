// The WS-Discovery probe against simulated ONVIF devices: real multicast probes, real replies.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtTest>
#include <algorithm>
#include <cstring>
#include <memory>

#include "OnvifTestSupport.h"
#include "QtNetworkMain.h"
#include "SimNetwork.h"
#include "onvif/OnvifClient.h"

namespace {

// The namespace table of the client, prefix and namespace in order; the namespaces the toolkit
// also accepts on input are patterns that no message declares.
const char* const kNamespaceTable[][2] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope"},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding"},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {"xsd", "http://www.w3.org/2001/XMLSchema"},
    {"wsa", "http://schemas.xmlsoap.org/ws/2004/08/addressing"},
    {"wsdd", "http://schemas.xmlsoap.org/ws/2005/04/discovery"},
    {"chan", "http://schemas.microsoft.com/ws/2005/02/duplex"},
    {"wsa5", "http://www.w3.org/2005/08/addressing"},
    {"c14n", "http://www.w3.org/2001/10/xml-exc-c14n#"},
    {"wsu", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"},
    {"xenc", "http://www.w3.org/2001/04/xmlenc#"},
    {"wsc", "http://schemas.xmlsoap.org/ws/2005/02/sc"},
    {"ds", "http://www.w3.org/2000/09/xmldsig#"},
    {"wsse", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"},
    {"xmime", "http://tempuri.org/xmime.xsd"},
    {"xop", "http://www.w3.org/2004/08/xop/include"},
    {"tt", "http://www.onvif.org/ver10/schema"},
    {"wsrfbf", "http://docs.oasis-open.org/wsrf/bf-2"},
    {"wstop", "http://docs.oasis-open.org/wsn/t-1"},
    {"wsrfr", "http://docs.oasis-open.org/wsrf/r-2"},
    {"tad", "http://www.onvif.org/ver10/analyticsdevice/wsdl"},
    {"tan", "http://www.onvif.org/ver20/analytics/wsdl"},
    {"tdn", "http://www.onvif.org/ver10/network/wsdl"},
    {"tds", "http://www.onvif.org/ver10/device/wsdl"},
    {"tev", "http://www.onvif.org/ver10/events/wsdl"},
    {"wsnt", "http://docs.oasis-open.org/wsn/b-2"},
    {"timg", "http://www.onvif.org/ver20/imaging/wsdl"},
    {"tls", "http://www.onvif.org/ver10/display/wsdl"},
    {"tmd", "http://www.onvif.org/ver10/deviceIO/wsdl"},
    {"tptz", "http://www.onvif.org/ver20/ptz/wsdl"},
    {"trc", "http://www.onvif.org/ver10/recording/wsdl"},
    {"trp", "http://www.onvif.org/ver10/replay/wsdl"},
    {"trt", "http://www.onvif.org/ver10/media/wsdl"},
    {"trv", "http://www.onvif.org/ver10/receiver/wsdl"},
    {"tse", "http://www.onvif.org/ver10/search/wsdl"},
};

struct Discovery {
    int result = -1;
    int count = -1;
    std::unique_ptr<OnvifDeviceRecord[]> records{new OnvifDeviceRecord[kOnvifMaxRecords]()};
    QString address(int i) const { return QString::fromLatin1(records[i].serviceAddress); }
};

Discovery discover(const OnvifTiming& timing = shortOnvifTiming(), const char* localIp = kLocalAddress) {
    Discovery d;
    d.count = 0;
    d.result = onvif_discover_devices(&d.count, d.records.get(), localIp, timing);
    return d;
}

// Lets a discovery that waits on a silent device go: an envelope without a ProbeMatches message
// (text that is no XML at all only makes the toolkit read on), to the socket of the last probe the
// device saw.
void endReceiveLoop(const sim::SimOnvifDiscovery& device) {
    const auto probes = device.snapshot().probes;
    if (probes.empty()) return;
    const QString from = QString::fromStdString(probes.back().first);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(from.section(':', 1).toUInt()));
    to.sin_addr.s_addr = inet_addr(from.section(':', 0, 0).toLatin1().constData());
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const std::string envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\">"
        "<s:Body></s:Body></s:Envelope>";
    ::sendto(fd, envelope.data(), envelope.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
}

QStringList addresses(const Discovery& d) {
    QStringList all;
    for (int i = 0; i < d.count; ++i) all << d.address(i);
    all.sort();
    return all;
}

}  // namespace

class OnvifDiscoveryTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OnvifTraceCapture::clear(); }
    void findsCamerasAndSkipsOtherTypes();
    void probesLeaveFromTheChosenAddress();
    void probeMessage();
    void probeDeclaresTheNamespaceTable();
    void replies_data();
    void replies();
    void illFormedReplyEndsTheLoop();
    void recordsStopAt256_data();
    void recordsStopAt256();
    void devicesAnsweringAtOnceAreAllListed();
    void silentDeviceEndsAtTheReceiveWait_data();
    void silentDeviceEndsAtTheReceiveWait();

private:
    OnvifTraceCapture m_trace;
};

void OnvifDiscoveryTest::findsCamerasAndSkipsOtherTypes() {
    auto cameras = startOnvifCameras(5);
    QCOMPARE(int(cameras.size()), 5);
    sim::OnvifDiscoveryOptions recorder;
    recorder.xaddrs = "http://" + sim::cameraAddress(3) + "/onvif/device_service";
    recorder.types = "tds:Device";
    cameras[3]->discovery.setOptions(recorder);
    recorder.types = "dn:NetworkVideoTransmitter tds:Device";  // two types: not a plain transmitter
    cameras[4]->discovery.setOptions(recorder);

    const Discovery d = discover();
    QCOMPARE(d.result, 0);
    QCOMPARE(d.count, 3);
    QStringList expected;
    for (int i = 0; i < 3; ++i) expected << QString::fromStdString(cameras[i]->device.serviceAddress());
    expected.sort();
    QCOMPARE(addresses(d), expected);
    QVERIFY(OnvifTraceCapture::has("Found a NVR or DVR Device:" + recorder.xaddrs + "\n"));
    for (int i = d.count; i < kOnvifMaxRecords; ++i) QCOMPARE(d.records[i].serviceAddress[0], '\0');
}

void OnvifDiscoveryTest::probesLeaveFromTheChosenAddress() {
    auto cameras = startOnvifCameras(1);
    QVERIFY(!cameras.empty());
    const Discovery d = discover(shortOnvifTiming(), "127.0.0.77");
    QCOMPARE(d.count, 1);
    const auto probes = cameras[0]->discovery.snapshot().probes;
    QCOMPARE(int(probes.size()), 4);
    for (const auto& probe : probes) QVERIFY(QString::fromStdString(probe.first).startsWith("127.0.0.77:"));
}

void OnvifDiscoveryTest::probeMessage() {
    auto cameras = startOnvifCameras(1);
    QVERIFY(!cameras.empty());
    discover();
    const auto probes = cameras[0]->discovery.snapshot().probes;
    QCOMPARE(int(probes.size()), 4);
    const QString text = QString::fromStdString(probes[0].second);
    QVERIFY(text.contains("<wsdd:Types>tdn:NetworkVideoTransmitter</wsdd:Types>"));
    QVERIFY(text.contains("xmlns:tdn=\"http://www.onvif.org/ver10/network/wsdl\""));
    QVERIFY(text.contains("<wsdd:Scopes/>") || text.contains("<wsdd:Scopes></wsdd:Scopes>"));
    QVERIFY(text.contains(">urn:schemas-xmlsoap-org:ws:2005:04:discovery</wsa:To>"));
    QVERIFY(text.contains(">http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</wsa:Action>"));
    QVERIFY(!text.contains("POST "));  // SOAP over UDP: no HTTP header
    const QRegularExpression id("<wsa:MessageID>(urn:uuid:\\d{4}d68a-1dd2-11b2-a105-010203040506)</wsa:MessageID>");
    const auto first = id.match(text);
    QVERIFY(first.hasMatch());
    QCOMPARE(first.captured(1).size(), 45);
}

void OnvifDiscoveryTest::probeDeclaresTheNamespaceTable() {
    auto cameras = startOnvifCameras(1);
    QVERIFY(!cameras.empty());
    discover();
    const auto probes = cameras[0]->discovery.snapshot().probes;
    QCOMPARE(int(probes.size()), 4);
    QStringList declared;
    const QRegularExpression declaration("xmlns(?::([^=\\s]+))?=\"([^\"]*)\"");
    for (auto m = declaration.globalMatch(QString::fromStdString(probes[3].second)); m.hasNext();) {
        const QRegularExpressionMatch one = m.next();
        declared << one.captured(1) + " " + one.captured(2);
    }
    QStringList table;
    for (const auto& entry : kNamespaceTable) table << QString::fromLatin1(entry[0]) + " " + entry[1];
    QCOMPARE(table.size(), 35);
    QCOMPARE(declared, table);
}

void OnvifDiscoveryTest::replies_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("stored");  // the one record's service address
    QTest::addColumn<int>("length");      // of the address a "long" reply names
    QTest::newRow("two matches: the first counts") << "two" << 1 << "http://%1:8080/onvif/device_service" << 0;
    QTest::newRow("no match: an empty record") << "none" << 1 << "" << 0;
    QTest::newRow("no XAddrs: an empty record") << "noxaddrs" << 1 << "" << 0;
    QTest::newRow("leading zeros") << "zeros" << 1 << "http://127.0.0.2:08080/onvif/device_service http://x" << 0;
    QTest::newRow("2009/01 reply ends the loop") << "2009" << 0 << "" << 0;
    QTest::newRow("199-character address: stored") << "long" << 1 << "%2" << 199;
    QTest::newRow("200-character address: an empty record") << "long" << 1 << "" << 200;
}

void OnvifDiscoveryTest::replies() {
    QFETCH(QString, kind);
    QFETCH(int, count);
    QFETCH(QString, stored);
    QFETCH(int, length);
    auto cameras = startOnvifCameras(1);
    QVERIFY(!cameras.empty());
    sim::OnvifDiscoveryOptions o;
    o.xaddrs = cameras[0]->device.serviceAddress();
    o.twoMatches = kind == "two";
    o.noMatch = kind == "none";
    o.version2009 = kind == "2009";
    if (kind == "noxaddrs") o.xaddrs.clear();
    if (kind == "zeros") o.xaddrs = "http://127.000.000.002:08080/onvif/device_service http://x";
    if (kind == "long") o.xaddrs = (o.xaddrs + "/" + std::string(size_t(length), 'x')).substr(0, size_t(length));
    cameras[0]->discovery.setOptions(o);

    const Discovery d = discover();
    QCOMPARE(d.count, count);
    QCOMPARE(d.result == 0, count > 0);
    stored.replace("%1", QString::fromStdString(sim::cameraAddress(0))).replace("%2", QString::fromStdString(o.xaddrs));
    if (count > 0) QCOMPARE(d.address(0), stored);
}

void OnvifDiscoveryTest::illFormedReplyEndsTheLoop() {
    auto cameras = startOnvifCameras(2);
    QCOMPARE(int(cameras.size()), 2);
    sim::OnvifDiscoveryOptions broken;
    broken.xaddrs = cameras[1]->device.serviceAddress();
    broken.illFormed = true;
    broken.delayMs = 100;  // after the good one
    cameras[1]->discovery.setOptions(broken);
    sim::OnvifDiscoveryOptions late = broken;
    late.illFormed = false;
    late.delayMs = 200;
    auto third = std::make_unique<sim::SimOnvifCamera>(sim::cameraAddress(2));
    third->discovery.setOptions(late);
    QVERIFY(third->start());

    const Discovery d = discover();
    QCOMPARE(d.result, 0);
    QCOMPARE(d.count, 1);
    QCOMPARE(d.address(0), QString::fromStdString(cameras[0]->device.serviceAddress()));
}

void OnvifDiscoveryTest::recordsStopAt256_data() {
    QTest::addColumn<int>("answers");
    QTest::newRow("256 answers") << kOnvifMaxRecords;
    QTest::newRow("257 answers") << kOnvifMaxRecords + 1;
    QTest::newRow("266 answers") << kOnvifMaxRecords + 10;
}

void OnvifDiscoveryTest::recordsStopAt256() {
    QFETCH(int, answers);
    auto cameras = startOnvifCameras(1);
    QVERIFY(!cameras.empty());
    sim::OnvifDiscoveryOptions many;
    many.xaddrs = cameras[0]->device.serviceAddress();
    many.answers = answers;
    cameras[0]->discovery.setOptions(many);

    // One record more than the discovery may use: it must stay zero.
    std::unique_ptr<OnvifDeviceRecord[]> records(new OnvifDeviceRecord[kOnvifMaxRecords + 1]());
    int count = 0;
    OnvifTiming timing = shortOnvifTiming();
    timing.probeTimeoutMs = 5000;  // a loaded machine can hold up the 266 answers for seconds
    QCOMPARE(onvif_discover_devices(&count, records.get(), kLocalAddress, timing), 0);
    QCOMPARE(count, kOnvifMaxRecords);
    QVERIFY(records[kOnvifMaxRecords - 1].serviceAddress[0]);
    const OnvifDeviceRecord zero{};
    QVERIFY(std::memcmp(&records[kOnvifMaxRecords], &zero, sizeof zero) == 0);
    const int dropped = answers - kOnvifMaxRecords;
    const std::vector<std::string> lines = OnvifTraceCapture::lines();
    const bool told = std::any_of(lines.begin(), lines.end(),
                                  [](const std::string& line) { return line.rfind("ProbeMatches beyond", 0) == 0; });
    QCOMPARE(told, dropped > 0);
    if (dropped > 0)
        QVERIFY(OnvifTraceCapture::has("ProbeMatches beyond 256 records dropped: " + std::to_string(dropped) + "\n"));
}

void OnvifDiscoveryTest::devicesAnsweringAtOnceAreAllListed() {
    // Each device answers the moment the one multicast probe reaches it, as large as a device with
    // many services answers: all answers wait in the probe socket while the client still pauses.
    constexpr int kDevices = 64;
    std::vector<std::unique_ptr<sim::SimOnvifDiscovery>> devices;
    QStringList expected;
    for (int i = 0; i < kDevices; ++i) {
        sim::OnvifDiscoveryOptions o;
        o.xaddrs = "http://" + sim::cameraAddress(i) + ":8080/onvif/device_service";
        o.fullSize = true;
        devices.push_back(std::make_unique<sim::SimOnvifDiscovery>(sim::cameraAddress(i), o));
        QVERIFY(devices.back()->start());
        expected << QString::fromStdString(o.xaddrs);
    }
    QVERIFY(devices[0]->snapshot().answerSize >= 2000);
    expected.sort();
    const long long dropsBefore = sim::udpReceiveBufferErrors();
    QVERIFY(dropsBefore >= 0);

    OnvifTiming timing = shortOnvifTiming();
    timing.probeTimeoutMs = 5000;  // a loaded machine can hold up a device's thread for seconds
    const Discovery d = discover(timing);
    QCOMPARE(d.result, 0);
    QCOMPARE(d.count, kDevices);
    QCOMPARE(addresses(d), expected);
    QCOMPARE(sim::udpReceiveBufferErrors(), dropsBefore);  // no answer dropped, to any of the four sockets
}

void OnvifDiscoveryTest::silentDeviceEndsAtTheReceiveWait_data() {
    QTest::addColumn<int>("waitMs");  // receive wait; 0: the real waits
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("answerMs");  // the device's answer after each probe; -1: none
    QTest::newRow("real waits") << 0 << 0 << -1;
    // Not the real 2 s, and four pauses that show.
    QTest::newRow("short waits") << 700 << 100 << -1;
    // The answer to the last probe, then one receive wait of quiet.
    QTest::newRow("short waits, quiet after a late answer") << 700 << 100 << 500;
}

void OnvifDiscoveryTest::silentDeviceEndsAtTheReceiveWait() {
    QFETCH(int, waitMs);
    QFETCH(int, pauseMs);
    QFETCH(int, answerMs);
    OnvifTiming timing;
    if (waitMs > 0) {
        timing.probeTimeoutMs = waitMs;
        timing.probePauseMs = pauseMs;
    }
    sim::OnvifDiscoveryOptions o;
    o.silent = answerMs < 0;
    o.xaddrs = "http://" + sim::cameraAddress(0) + ":8080/onvif/device_service";
    o.delayMs = answerMs;
    sim::SimOnvifDiscovery device(sim::cameraAddress(0), o);
    QVERIFY(device.start());
    // Four pauses of 50 ms and the 2-s receive wait; in the place of the short one, that wait shows.
    int atLeast = waitMs > 0 ? discoveryAtLeastMs(timing) : 2200;
    int below = waitMs > 0 ? 2000 : 3700;
    if (answerMs >= 0) {  // the answer to the last probe comes in place of the last pause
        atLeast += answerMs - timing.probePauseMs;
        below += answerMs;
    }
    Discovery d;
    const qint64 ms = timedCall([&] { d = discover(timing); }, below, [&] { endReceiveLoop(device); });
    ONVIF_VERIFY_LASTED(ms, atLeast, below);
    QCOMPARE(int(device.snapshot().probes.size()), 4);
    QCOMPARE(d.count, answerMs < 0 ? 0 : 1);
    QCOMPARE(d.result != 0, answerMs < 0);
}

SCOUTLINE_QTEST_NET_MAIN(OnvifDiscoveryTest)
#include "discovery_test.moc"
