// The network write against a simulated ONVIF device, which records the calls in order.
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "OnvifTestSupport.h"
#include "QtNetworkMain.h"
#include "SimHttpLink.h"
#include "SimXml.h"
#include "onvif/OnvifClient.h"
#include "stdsoap2.h"

namespace {

using Operations = std::vector<std::string>;

OnvifDeviceRecord recordOf(const char* dhcp, const char* ip) {
    OnvifDeviceRecord r{};
    std::strcpy(r.dhcp, dhcp);
    std::strcpy(r.ip, ip);
    std::strcpy(r.gateway, "10.9.8.1");
    std::strcpy(r.dns, "10.9.8.53");
    return r;
}

struct Write {
    int result = 0;
    int callError = 0;
};

Write write(sim::SimOnvifCamera& camera, const OnvifDeviceRecord& record, const char* password = kOnvifPassword,
            const OnvifTiming& timing = shortOnvifTiming()) {
    Write w;
    const std::string endpoint = camera.device.serviceAddress();
    w.result = onvif_set_network_config(endpoint.c_str(), kOnvifUser, password, record, &w.callError, timing);
    return w;
}

// The interface and its IPv4 part are both switched on.
bool bothEnabled(const sim::SimOnvifCall& set) {
    const std::string settings = set.value("NetworkInterface");
    return sim::xmlTexts(settings, "Enabled") == std::vector<std::string>{"true", "true"} &&
           sim::xmlText(sim::xmlText(settings, "IPv4"), "Enabled") == "true";
}

}  // namespace

class OnvifNetworkConfigTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_camera.reset(); }
    void dhcpOn();
    void fixedAddress_data();
    void fixedAddress();
    void onlyTheFirstInterface();
    void answerWithoutInterfaceWritesNothing();
    void rebootNeeded();
    void refusedDnsKeepsTheGateway();
    void addressOutsideTheClassTableSendsNothing_data();
    void addressOutsideTheClassTableSendsNothing();
    void wrongPassword();
    void contentLengthThatIsNoByteCount_data();
    void contentLengthThatIsNoByteCount();
    void faultWithARepeatedIdIsARefusal();
    void unansweredWriteEndsAtTheTimeOut_data();
    void unansweredWriteEndsAtTheTimeOut();

private:
    OnvifTraceCapture m_trace;
    std::unique_ptr<sim::SimOnvifCamera> m_camera;
};

void OnvifNetworkConfigTest::init() {
    OnvifTraceCapture::clear();
    m_camera = std::make_unique<sim::SimOnvifCamera>(sim::cameraAddress(0));
    QVERIFY(m_camera->start());
}

void OnvifNetworkConfigTest::dhcpOn() {
    const Write w = write(*m_camera, recordOf("1", "192.168.1.64"));
    QCOMPARE(w.result, 0);
    QCOMPARE(w.callError, 0);
    const auto seen = m_camera->device.snapshot();
    QVERIFY(seen.operations() == (Operations{"GetNetworkInterfaces", "SetNetworkInterfaces"}));
    const sim::SimOnvifCall set = seen.calls[1];
    QCOMPARE(QString::fromStdString(set.value("InterfaceToken")), QStringLiteral("eth0"));
    QCOMPARE(QString::fromStdString(set.value("DHCP")), QStringLiteral("true"));
    QVERIFY(set.request.find("Manual") == std::string::npos);
    QVERIFY(bothEnabled(set));
    QVERIFY(seen.state.interfaces[0].dhcp);
    QVERIFY(OnvifTraceCapture::has("GetNetworkInterfaces OK!\n"));
    QVERIFY(OnvifTraceCapture::has("rebootNeeded:0\n"));
}

void OnvifNetworkConfigTest::fixedAddress_data() {
    QTest::addColumn<QString>("dhcp");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<bool>("gatewayAndDns");
    QTest::newRow("class C") << "0"
                             << "192.168.1.64" << 24 << true;
    QTest::newRow("class B") << "0"
                             << "172.20.1.5" << 16 << true;
    QTest::newRow("class A") << "0"
                             << "10.0.0.7" << 8 << true;
    QTest::newRow("empty flag: interface only") << ""
                                                << "10.0.0.7" << 8 << false;
    QTest::newRow("other flag: interface only") << "x"
                                                << "192.168.1.64" << 24 << false;
}

void OnvifNetworkConfigTest::fixedAddress() {
    QFETCH(QString, dhcp);
    QFETCH(QString, ip);
    QFETCH(int, prefix);
    QFETCH(bool, gatewayAndDns);
    const Write w = write(*m_camera, recordOf(dhcp.toLatin1().constData(), ip.toLatin1().constData()));
    QCOMPARE(w.result, 0);
    QCOMPARE(w.callError, 0);
    Operations expected{"GetNetworkInterfaces", "SetNetworkInterfaces"};
    if (gatewayAndDns)
        expected.insert(expected.begin(), {"GetNetworkDefaultGateway", "SetNetworkDefaultGateway", "SetDNS"});
    const auto seen = m_camera->device.snapshot();
    QVERIFY(seen.operations() == expected);
    const auto& calls = seen.calls;
    const sim::SimOnvifCall& set = calls.back();
    QCOMPARE(QString::fromStdString(set.value("DHCP")), QStringLiteral("false"));
    QCOMPARE(QString::fromStdString(set.value("Address")), ip);
    QCOMPARE(QString::fromStdString(set.value("PrefixLength")), QString::number(prefix));
    QVERIFY(bothEnabled(set));
    const sim::SimOnvifState& state = seen.state;
    QCOMPARE(QString::fromStdString(state.interfaces[0].manualAddress), ip);
    QCOMPARE(state.interfaces[0].prefixLength, prefix);
    if (!gatewayAndDns) return;
    QCOMPARE(QString::fromStdString(calls[1].value("IPv4Address")), QStringLiteral("10.9.8.1"));
    QCOMPARE(QString::fromStdString(calls[2].value("FromDHCP")), QStringLiteral("false"));
    QCOMPARE(QString::fromStdString(calls[2].value("Type")), QStringLiteral("IPv4"));
    QCOMPARE(QString::fromStdString(calls[2].value("IPv4Address")), QStringLiteral("10.9.8.53"));
    QVERIFY(state.gateways == std::vector<std::string>{"10.9.8.1"});
    QVERIFY(state.dnsManual == std::vector<std::string>{"10.9.8.53"});
}

void OnvifNetworkConfigTest::onlyTheFirstInterface() {
    sim::SimOnvifState state = m_camera->device.snapshot().state;
    sim::SimOnvifInterface second;
    second.token = "eth1";
    state.interfaces.push_back(second);
    m_camera->device.setState(state);
    QCOMPARE(write(*m_camera, recordOf("1", "")).result, 0);
    const auto seen = m_camera->device.snapshot();
    const auto& calls = seen.calls;
    QCOMPARE(int(calls.size()), 2);
    QCOMPARE(QString::fromStdString(calls[1].value("InterfaceToken")), QStringLiteral("eth0"));
    QVERIFY(!seen.state.interfaces[1].dhcp);
}

void OnvifNetworkConfigTest::answerWithoutInterfaceWritesNothing() {
    m_camera->device.setAnswer("GetNetworkInterfaces", sim::SimOnvifAnswer::Empty);
    const Write w = write(*m_camera, recordOf("1", ""));
    QCOMPARE(w.result, -1);
    QCOMPARE(w.callError, -1);
    QVERIFY(m_camera->device.snapshot().operations() == Operations{"GetNetworkInterfaces"});
}

void OnvifNetworkConfigTest::rebootNeeded() {
    sim::SimOnvifState state = m_camera->device.snapshot().state;
    state.rebootNeeded = true;
    m_camera->device.setState(state);
    const Write w = write(*m_camera, recordOf("0", "192.168.1.70"));
    QCOMPARE(w.result, 1);
    QCOMPARE(w.callError, 0);
    QVERIFY(OnvifTraceCapture::has("rebootNeeded:1\n"));
}

void OnvifNetworkConfigTest::refusedDnsKeepsTheGateway() {
    m_camera->device.setAnswer("SetDNS", sim::SimOnvifAnswer::Refuse);
    const Write w = write(*m_camera, recordOf("0", "192.168.1.70"));
    QCOMPARE(w.result, SOAP_FAULT);
    QCOMPARE(w.callError, w.result);
    const auto seen = m_camera->device.snapshot();
    QVERIFY(seen.operations() == (Operations{"GetNetworkDefaultGateway", "SetNetworkDefaultGateway", "SetDNS"}));
    const sim::SimOnvifState& state = seen.state;
    QVERIFY(state.gateways == std::vector<std::string>{"10.9.8.1"});  // written before the refusal
    QCOMPARE(QString::fromStdString(state.interfaces[0].manualAddress), QStringLiteral("192.168.1.2"));
}

void OnvifNetworkConfigTest::contentLengthThatIsNoByteCount_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("negative") << QByteArray(
        "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: -86\r\n"
        "Connection: close\r\n\r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    QTest::newRow("past 64 bits") << QByteArray(
        "HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551616\r\nConnection: close\r\n\r\n<?xml?>");
    // The toolkit's message limit is 2^31 - 1 bytes.
    QTest::newRow("past the message limit")
        << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 2147483648\r\n\r\n<?xml?>");
    // A fuzzer's input: an unreadable status line with a negative length made the toolkit ask for
    // nearly 2^64 bytes.
    QTest::newRow("fuzzed")
        << QByteArray::fromBase64(
               "ZQMESFQyczp0ZW46IDQ4Ng0KQ39uPSIxLjAiIGVuY29kaW5nPSIgeG1sbns6cz0gT0sN8ENveG1sOyBjaAAKQ29udGVudC1MZW5ndGg"
               "6IC04"
               "Ng1OWAsAMGEAAGlvbnVsbjogY2xvc2UNCg0KPD94bWwgdmVyc2lvbj0iMS4wIiBlbmNvZGlnL3ZlcjEwL3JlAzEEMG0=")
               .mid(3);
}

// The write stops at the first call, whose answer claims a length that is not a byte count.
void OnvifNetworkConfigTest::contentLengthThatIsNoByteCount() {
    QFETCH(QByteArray, answer);
    m_camera->device.setRawAnswer("GetNetworkDefaultGateway", answer.toStdString());
    const Write w = write(*m_camera, recordOf("0", "192.168.1.70"));
    QVERIFY(w.result != 0);  // the toolkit reports the answer's HTTP status
    QCOMPARE(w.callError, w.result);
    QVERIFY(m_camera->device.snapshot().operations() == Operations{"GetNetworkDefaultGateway"});
    const std::vector<std::string> lines = OnvifTraceCapture::lines();
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Content-Length is not a byte count of at most 2147483647: ", 0) == 0;
    }));
}

// Two elements of other types under one id: the toolkit's id table copied the id onto itself
// (a fuzzer's find); answers are read as plain trees, so ids mean nothing.
void OnvifNetworkConfigTest::faultWithARepeatedIdIsARefusal() {
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:tt=\"http://www.onvif.org/ver10/schema\">"
        "<s:Body><s:Fault><s:Code><s:Value>s:Sender</s:Value><tt:IPAddress id=\"a\"/><tt:Other id=\"a\"/></s:Code>"
        "<s:Reason><s:Text xml:lang=\"en\">refused</s:Text></s:Reason></s:Fault></s:Body></s:Envelope>";
    sim::SimHttpReply refusal;
    refusal.status = 500;
    refusal.body = body;
    m_camera->device.setRawAnswer("GetNetworkDefaultGateway", sim::SimHttpLink::compose(refusal));
    const Write w = write(*m_camera, recordOf("0", "192.168.1.70"));
    QCOMPARE(w.result, SOAP_FAULT);
    QCOMPARE(w.callError, SOAP_FAULT);
    QVERIFY(m_camera->device.snapshot().operations() == Operations{"GetNetworkDefaultGateway"});
}

void OnvifNetworkConfigTest::addressOutsideTheClassTableSendsNothing_data() {
    QTest::addColumn<QString>("ip");
    QTest::newRow("loopback") << "127.0.0.5";
    QTest::newRow("link-local") << "169.254.1.1";
    QTest::newRow("multicast") << "224.0.0.9";
    QTest::newRow("zero") << "0.0.0.0";
    QTest::newRow("empty") << "";
}

void OnvifNetworkConfigTest::addressOutsideTheClassTableSendsNothing() {
    QFETCH(QString, ip);
    const Write w = write(*m_camera, recordOf("0", ip.toLatin1().constData()));
    QCOMPARE(w.result, -1);
    QCOMPARE(w.callError, -1);
    QVERIFY(m_camera->device.snapshot().calls.empty());
}

void OnvifNetworkConfigTest::wrongPassword() {
    const Write w = write(*m_camera, recordOf("1", ""), "not-the-password");
    QCOMPARE(w.result, SOAP_FAULT);
    QCOMPARE(w.callError, SOAP_FAULT);
    const auto seen = m_camera->device.snapshot();
    QCOMPARE(int(seen.calls.size()), 1);
    QVERIFY(!seen.calls[0].authorised);
    QVERIFY(!seen.state.interfaces[0].dhcp);
}

void OnvifNetworkConfigTest::unansweredWriteEndsAtTheTimeOut_data() {
    QTest::addColumn<bool>("connects");  // false: the device takes no connection
    QTest::addColumn<bool>("realWaits");
    QTest::addColumn<int>("atLeast");  // ms
    QTest::addColumn<int>("below");
    const OnvifTiming s = shortOnvifTiming();
    QTest::newRow("no answer: the receive wait") << true << false << s.writeTimeoutMs << s.writeTimeoutMs + 1500;
    QTest::newRow("no connection: the connect wait")
        << false << false << s.writeConnectTimeoutMs << s.writeConnectTimeoutMs + 1500;
    QTest::newRow("no connection at the real waits")
        << false << true << 3000 << 4500;  // 3 s, well before the 5-s receive wait
}

void OnvifNetworkConfigTest::unansweredWriteEndsAtTheTimeOut() {
    QFETCH(bool, connects);
    QFETCH(bool, realWaits);
    QFETCH(int, atLeast);
    QFETCH(int, below);
    if (connects)
        m_camera->device.setAnswer("SetNetworkInterfaces", sim::SimOnvifAnswer::Silent);
    else
        m_camera->camera.setSilent(true);
    Write w;
    const qint64 ms = timedCall(
        [&] {
            w = write(*m_camera, recordOf("1", ""), kOnvifPassword, realWaits ? OnvifTiming() : shortOnvifTiming());
        },
        below, [this] { m_camera->stop(); });
    ONVIF_VERIFY_LASTED(ms, atLeast, below);
    QVERIFY(w.callError != 0);
    QCOMPARE(w.result, w.callError);
    QCOMPARE(int(m_camera->device.snapshot().calls.size()), connects ? 2 : 0);
}

SCOUTLINE_QTEST_NET_MAIN(OnvifNetworkConfigTest)
#include "network_config_test.moc"
