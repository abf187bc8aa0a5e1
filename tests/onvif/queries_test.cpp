// The device queries against a simulated ONVIF device: real SOAP over HTTP with UsernameToken digests.
#include <QtTest>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>

#include "OnvifTestSupport.h"
#include "QtNetworkMain.h"
#include "SimUsernameToken.h"
#include "onvif/OnvifClient.h"
#include "onvif/OnvifContext.h"
#include "stdsoap2.h"

namespace {

using Query = std::function<int(struct soap*, const char*, const char*, const char*, OnvifDeviceRecord*, int)>;

Query queryNamed(const QString& name) {
    if (name == "information") return onvif_get_device_information;
    if (name == "interfaces") return onvif_get_network_interfaces;
    if (name == "gateway") return onvif_get_default_gateway;
    if (name == "dns") return onvif_get_dns;
    return onvif_get_stream_uris;
}

// The caller's waits of the fixture's context, each its own.
constexpr int kReceiveMs = 1400;
constexpr int kSendMs = 1300;
constexpr int kConnectMs = 500;

// One device and a query context with the short time-outs.
struct Fixture {
    explicit Fixture(uint16_t mediaPort = 0, int cameraIndex = 0) : camera(sim::cameraAddress(cameraIndex), mediaPort) {
        started = camera.start();
        context.setTimeouts(kReceiveMs, kSendMs, kConnectMs);
        endpoint = camera.device.serviceAddress();
    }
    int run(const Query& query, const char* password = kOnvifPassword) {
        return query(context.get(), endpoint.c_str(), kOnvifUser, password, records, 1);
    }
    sim::SimOnvifCamera camera;
    OnvifContext context;
    std::string endpoint;
    OnvifDeviceRecord records[2] = {};
    bool started = false;
};

// A record field, the query that fills it and the device's text it takes.
struct Field {
    const char* name;
    const char* query;
    size_t offset;
    size_t width;
};

#define ONVIF_FIELD(member, query) \
    Field { #member, query, offsetof(OnvifDeviceRecord, member), sizeof(OnvifDeviceRecord::member) }
const Field kFields[] = {
    ONVIF_FIELD(model, "information"),    ONVIF_FIELD(firmware, "information"), ONVIF_FIELD(mac, "interfaces"),
    ONVIF_FIELD(ip, "interfaces"),        ONVIF_FIELD(gateway, "gateway"),      ONVIF_FIELD(dns, "dns"),
    ONVIF_FIELD(mainStreamUri, "stream"), ONVIF_FIELD(subStreamUri, "stream"),
};
#undef ONVIF_FIELD

const Field& fieldNamed(const QString& name) {
    for (const Field& f : kFields)
        if (name == QLatin1String(f.name)) return f;
    return kFields[0];
}

// A text of the given length whose letters show where it was cut.
std::string textOf(size_t length, const std::string& head = std::string()) {
    std::string text = head;
    while (text.size() < length) text += char('a' + text.size() % 26);
    return text.substr(0, length);
}

}  // namespace

class OnvifQueriesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OnvifTraceCapture::clear(); }
    void everyQueryFillsItsFields();
    void dhcpAddress();
    void dns_data();
    void dns();
    void oneMediaProfile();
    void mediaServiceFromCapabilities();
    void missingElements_data();
    void missingElements();
    void emptyList_data();
    void emptyList();
    void wrongPasswordIsRefused();
    void earlierErrorStopsTheNextQuery();
    void fieldAtItsWidth_data();
    void fieldAtItsWidth();
    void mediaAddressAtItsLength_data();
    void mediaAddressAtItsLength();
    void unansweredCallEndsAtTheTimeOut_data();
    void unansweredCallEndsAtTheTimeOut();

private:
    OnvifTraceCapture m_trace;
};

void OnvifQueriesTest::everyQueryFillsItsFields() {
    Fixture f;
    QVERIFY(f.started);
    // Entries after the first of each list (the second profile: after the second) are not read.
    sim::SimOnvifState state = f.camera.device.snapshot().state;
    sim::SimOnvifInterface second;
    second.token = "eth1";
    second.hwAddress = "00:1A:2B:FF:FF:FF";
    second.manualAddress = "10.1.1.1";
    state.interfaces.push_back(second);
    state.gateways.push_back("192.168.1.254");
    state.dnsManual.push_back("192.168.1.253");
    state.profiles.push_back("Profile_3");
    f.camera.device.setState(state);
    for (const char* name : {"information", "interfaces", "gateway", "stream", "dns"})
        QCOMPARE(f.run(queryNamed(name)), 0);
    const OnvifDeviceRecord& r = f.records[1];
    QCOMPARE(QString(r.model), QStringLiteral("SimCam-IP"));
    QCOMPARE(QString(r.firmware), QStringLiteral("V5.4.0 build 210101"));
    QCOMPARE(QString(r.dhcp), QStringLiteral("0"));
    QCOMPARE(QString(r.ip), QStringLiteral("192.168.1.2"));
    QCOMPARE(QString(r.mask), QStringLiteral("255.255.255.0"));
    QCOMPARE(QString(r.mac), QStringLiteral("00:1A:2B:00:00:02"));
    QCOMPARE(QString(r.gateway), QStringLiteral("192.168.1.1"));
    QCOMPARE(QString(r.dns), QStringLiteral("192.168.1.2"));
    QCOMPARE(QString(r.mainStreamUri), QStringLiteral("rtsp://127.0.0.2:554/Profile_1"));
    QCOMPARE(QString(r.subStreamUri), QStringLiteral("rtsp://127.0.0.2:554/Profile_2"));
    const OnvifDeviceRecord zero{};
    QCOMPARE(QByteArray(f.records[0].model, sizeof zero.model), QByteArray(zero.model, sizeof zero.model));

    const auto seen = f.camera.device.snapshot();
    QVERIFY(seen.operations() == deviceQueryOrder());
    for (const sim::SimOnvifCall& call : seen.calls) {
        QVERIFY(call.authorised);
        QCOMPARE(int(sim::usernameTokenNonce(call.request).size()), 20);
    }
    const auto& calls = seen.calls;
    QCOMPARE(QString::fromStdString(calls[3].value("Category")), QStringLiteral("Media"));
    QCOMPARE(QString::fromStdString(calls[5].value("ProfileToken")), QStringLiteral("Profile_1"));
    QCOMPARE(QString::fromStdString(calls[5].value("Stream")), QStringLiteral("RTP-Unicast"));
    QCOMPARE(QString::fromStdString(calls[5].value("Protocol")), QStringLiteral("UDP"));
    QCOMPARE(QString::fromStdString(calls[6].value("ProfileToken")), QStringLiteral("Profile_2"));
}

void OnvifQueriesTest::dhcpAddress() {
    Fixture f;
    QVERIFY(f.started);
    sim::SimOnvifState state = f.camera.device.snapshot().state;
    state.interfaces[0].dhcp = true;
    state.interfaces[0].dhcpAddress = "172.20.1.5";
    f.camera.device.setState(state);
    QCOMPARE(f.run(onvif_get_network_interfaces), 0);
    QCOMPARE(QString(f.records[1].dhcp), QStringLiteral("1"));
    QCOMPARE(QString(f.records[1].ip), QStringLiteral("172.20.1.5"));
    QCOMPARE(QString(f.records[1].mask), QStringLiteral("255.255.0.0"));
}

void OnvifQueriesTest::dns_data() {
    QTest::addColumn<bool>("fromDhcp");
    QTest::addColumn<QStringList>("dhcpServers");
    QTest::addColumn<QStringList>("manualServers");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("dns");
    QTest::addColumn<QString>("line");  // empty: none expected
    const QStringList manual{"192.168.1.2", "192.168.1.3"};
    const QStringList fromDhcp{"10.0.0.53", "10.0.0.54"};
    QTest::newRow("manual") << false << fromDhcp << manual << 0 << "192.168.1.2" << QString();
    QTest::newRow("from DHCP") << true << fromDhcp << manual << 0 << "10.0.0.53" << QString();
    QTest::newRow("from DHCP without server")
        << true << QStringList() << manual << -1 << QString() << "FirstDns (From DHCP) size Error:0\n";
    QTest::newRow("manual without server")
        << false << fromDhcp << QStringList() << -1 << QString() << "FirstDns (Manual) size Error:0\n";
}

void OnvifQueriesTest::dns() {
    QFETCH(bool, fromDhcp);
    QFETCH(QStringList, dhcpServers);
    QFETCH(QStringList, manualServers);
    QFETCH(int, result);
    QFETCH(QString, dns);
    QFETCH(QString, line);
    Fixture f;
    QVERIFY(f.started);
    sim::SimOnvifState state = f.camera.device.snapshot().state;
    state.dnsFromDhcp = fromDhcp;  // the other list stays filled
    state.dnsFromDhcpServers.clear();
    for (const QString& server : dhcpServers) state.dnsFromDhcpServers.push_back(server.toStdString());
    state.dnsManual.clear();
    for (const QString& server : manualServers) state.dnsManual.push_back(server.toStdString());
    f.camera.device.setState(state);
    QCOMPARE(f.run(onvif_get_dns), result);
    QCOMPARE(QString(f.records[1].dns), dns);
    if (!line.isEmpty()) QVERIFY(OnvifTraceCapture::has(line.toStdString()));
}

void OnvifQueriesTest::oneMediaProfile() {
    Fixture f;
    QVERIFY(f.started);
    sim::SimOnvifState state = f.camera.device.snapshot().state;
    state.profiles = {"Main"};
    f.camera.device.setState(state);
    QCOMPARE(f.run(onvif_get_stream_uris), 0);
    QCOMPARE(QString(f.records[1].mainStreamUri), QStringLiteral("rtsp://127.0.0.2:554/Main"));
    QCOMPARE(f.records[1].subStreamUri[0], '\0');
    const std::vector<std::string> operations = f.camera.device.snapshot().operations();
    QCOMPARE(int(std::count(operations.begin(), operations.end(), std::string("GetStreamUri"))), 1);
}

void OnvifQueriesTest::mediaServiceFromCapabilities() {
    Fixture f(8090, 8);  // on 127.0.0.10
    QVERIFY(f.started);
    // Its host written with a leading zero, which the address filter drops (read as it stands, 010 is octal 8).
    sim::SimOnvifState state = f.camera.device.snapshot().state;
    state.mediaXAddr = "http://127.0.0.010:8090/onvif/media_service";
    f.camera.device.setState(state);
    QCOMPARE(f.run(onvif_get_stream_uris), 0);
    for (const sim::SimOnvifCall& call : f.camera.device.snapshot().calls) {
        const bool media = call.operation != "GetCapabilities";
        QCOMPARE(int(call.port), media ? 8090 : 8080);
        QCOMPARE(QString::fromStdString(call.path),
                 media ? QStringLiteral("/onvif/media_service") : QStringLiteral("/onvif/device_service"));
    }
}

void OnvifQueriesTest::missingElements_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("operation");  // answered with an empty response element
    QTest::newRow("device information") << "information"
                                        << "GetDeviceInformation";
    QTest::newRow("no network interface") << "interfaces"
                                          << "GetNetworkInterfaces";
    QTest::newRow("no gateway") << "gateway"
                                << "GetNetworkDefaultGateway";
    QTest::newRow("no DNS information") << "dns"
                                        << "GetDNS";
    QTest::newRow("no capabilities") << "stream"
                                     << "GetCapabilities";
    QTest::newRow("no profile") << "stream"
                                << "GetProfiles";
    QTest::newRow("no media URI") << "stream"
                                  << "GetStreamUri";
}

void OnvifQueriesTest::missingElements() {
    QFETCH(QString, query);
    QFETCH(QString, operation);
    Fixture f;
    QVERIFY(f.started);
    f.camera.device.setAnswer(operation.toStdString(), sim::SimOnvifAnswer::Empty);
    QCOMPARE(f.run(queryNamed(query)), -1);
    const OnvifDeviceRecord zero{};
    QVERIFY(std::memcmp(&f.records[1], &zero, sizeof zero) == 0);
}

void OnvifQueriesTest::emptyList_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("line");
    QTest::newRow("no IPv4 gateway") << "gateway"
                                     << "NetworkGateway size Error:0\n";
    QTest::newRow("no media profile") << "stream"
                                      << "__sizeProfiles Error:0\n";
}

// The device answers with the list present but empty.
void OnvifQueriesTest::emptyList() {
    QFETCH(QString, query);
    QFETCH(QString, line);
    Fixture f;
    QVERIFY(f.started);
    sim::SimOnvifState state = f.camera.device.snapshot().state;
    state.gateways.clear();
    state.profiles.clear();
    f.camera.device.setState(state);
    QCOMPARE(f.run(queryNamed(query)), -1);
    QVERIFY(OnvifTraceCapture::has(line.toStdString()));
    const OnvifDeviceRecord zero{};
    QVERIFY(std::memcmp(&f.records[1], &zero, sizeof zero) == 0);
}

void OnvifQueriesTest::wrongPasswordIsRefused() {
    Fixture f;
    QVERIFY(f.started);
    // The packaged toolkit reports a received SOAP 1.2 Sender fault as SOAP_FAULT.
    QCOMPARE(f.run(onvif_get_device_information, "wrong"), SOAP_FAULT);
    const auto calls = f.camera.device.snapshot().calls;
    QCOMPARE(int(calls.size()), 1);
    QVERIFY(!calls[0].authorised);
    QVERIFY(calls[0].request.find("#PasswordDigest") != std::string::npos);
    QVERIFY(calls[0].request.find("wrong") == std::string::npos);  // only the digest travels
    QCOMPARE(f.records[1].model[0], '\0');
}

void OnvifQueriesTest::earlierErrorStopsTheNextQuery() {
    Fixture f;
    QVERIFY(f.started);
    f.camera.device.setAnswer("GetDeviceInformation", sim::SimOnvifAnswer::Fault);
    const int error = f.run(onvif_get_device_information);
    QVERIFY(error != 0 && error != -1);
    QCOMPARE(f.run(onvif_get_network_interfaces), error);
    QCOMPARE(int(f.camera.device.snapshot().calls.size()), 1);
}

void OnvifQueriesTest::fieldAtItsWidth_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");  // of the device's text
    for (const Field& f : kFields) {
        QTest::addRow("%s: %d characters", f.name, int(f.width) - 1) << f.name << int(f.width) - 1;
        QTest::addRow("%s: %d characters", f.name, int(f.width)) << f.name << int(f.width);
    }
}

// A text one shorter than its field is stored whole; a longer one is cut to that, still terminated.
void OnvifQueriesTest::fieldAtItsWidth() {
    QFETCH(QString, field);
    QFETCH(int, length);
    const Field& f = fieldNamed(field);
    Fixture fixture;
    QVERIFY(fixture.started);
    sim::SimOnvifState state = fixture.camera.device.snapshot().state;
    std::string text = textOf(size_t(length));
    if (field == "model") state.model = text;
    if (field == "firmware") state.firmware = text;
    if (field == "mac") state.interfaces[0].hwAddress = text;
    if (field == "ip") state.interfaces[0].manualAddress = text;
    if (field == "gateway") state.gateways = {text};
    if (field == "dns") state.dnsManual = {text};
    if (field.endsWith("StreamUri")) {
        const std::string uriHead = "rtsp://" + sim::cameraAddress(0) + ":554/";
        text = textOf(size_t(length), uriHead);
        const std::string token = text.substr(uriHead.size());
        state.profiles =
            field == "mainStreamUri" ? std::vector<std::string>{token} : std::vector<std::string>{"Profile_1", token};
    }
    fixture.camera.device.setState(state);
    QCOMPARE(fixture.run(queryNamed(f.query)), 0);
    const char* stored = reinterpret_cast<const char*>(&fixture.records[1]) + f.offset;
    const size_t kept = std::min(text.size(), f.width - 1);
    QCOMPARE(int(strnlen(stored, f.width)), int(kept));
    QCOMPARE(std::string(stored, kept), text.substr(0, kept));
}

void OnvifQueriesTest::mediaAddressAtItsLength_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    QTest::newRow("99 characters: asked there") << 99 << 0;
    QTest::newRow("100 characters: not asked") << 100 << -1;
}

void OnvifQueriesTest::mediaAddressAtItsLength() {
    QFETCH(int, length);
    QFETCH(int, result);
    Fixture f(8090, 8);  // on 127.0.0.10
    QVERIFY(f.started);
    // Leading zeros of the port keep it 8090 and are stored as they stand.
    const std::string head = "http://127.0.0.10:", tail = "8090/onvif/media_service";
    sim::SimOnvifState state = f.camera.device.snapshot().state;
    state.mediaXAddr = head + std::string(size_t(length) - head.size() - tail.size(), '0') + tail;
    f.camera.device.setState(state);
    QCOMPARE(f.run(onvif_get_stream_uris), result);
    const auto seen = f.camera.device.snapshot();
    QCOMPARE(int(seen.calls.size()), result == 0 ? 4 : 1);
    QCOMPARE(int(seen.calls.back().port), result == 0 ? 8090 : 8080);
}

void OnvifQueriesTest::unansweredCallEndsAtTheTimeOut_data() {
    QTest::addColumn<bool>("connects");  // false: the device takes no connection
    QTest::addColumn<int>("atLeast");    // ms
    QTest::addColumn<int>("below");
    QTest::newRow("no answer: the receive wait") << true << kReceiveMs << kReceiveMs + 1500;
    QTest::newRow("no connection: the connect wait") << false << kConnectMs << kSendMs;
}

// A query keeps the waits of the caller's context.
void OnvifQueriesTest::unansweredCallEndsAtTheTimeOut() {
    QFETCH(bool, connects);
    QFETCH(int, atLeast);
    QFETCH(int, below);
    Fixture f;
    QVERIFY(f.started);
    if (connects)
        f.camera.device.setAnswer("GetNetworkDefaultGateway", sim::SimOnvifAnswer::Silent);
    else
        f.camera.camera.setSilent(true);
    int result = 0;
    const qint64 ms = timedCall([&] { result = f.run(onvif_get_default_gateway); }, below, [&] { f.camera.stop(); });
    ONVIF_VERIFY_LASTED(ms, atLeast, below);
    QVERIFY(result != 0);
    QCOMPARE(f.records[1].gateway[0], '\0');
}

SCOUTLINE_QTEST_NET_MAIN(OnvifQueriesTest)
#include "queries_test.moc"
