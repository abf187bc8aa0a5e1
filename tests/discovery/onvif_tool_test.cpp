// WS-Discovery search: Probe texts, reply matching and information queries against
// simulated cameras.
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>
#include <vector>

#include "AnswerChain.h"
#include "QtNetworkMain.h"
#include "SimCamera.h"
#include "SimDiscoveryResponder.h"
#include "Timeouts.h"
#include "discovery/DeviceText.h"
#include "discovery/OnvifTool.h"
#include "discovery/QuietWindow.h"

namespace {

const char kLocal[] = "127.0.0.1";

// The Probe assembled from its parts: declaration, envelope, header, body.
QByteArray expectedProbe(const QByteArray& prefix, const QByteArray& ns, const QByteArray& id,
                         const QByteArray& types) {
    const QByteArray wsa = "xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\"";
    QByteArrayList parts;
    parts << "<?xml version=\"1.0\" encoding=\"utf - 8\"?>"
          << "<Envelope xmlns:" + prefix + "=\"" + ns + "\" xmlns=\"http://www.w3.org/2003/05/soap-envelope\">"
          << "<Header>"
          << "<wsa:MessageID " + wsa + ">uuid:" + id + "</wsa:MessageID>"
          << "<wsa:To " + wsa + ">urn:schemas-xmlsoap-org:ws:2005:04:discovery</wsa:To>"
          << "<wsa:Action " + wsa + ">http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</wsa:Action>"
          << "</Header>"
          << "<Body>"
          << "<Probe xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
             "xmlns=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\">"
          << "<Types>" + types + "</Types>"
          << "<Scopes />"
          << "</Probe></Body></Envelope>";
    return parts.join();
}

// Namespace and text of each element of a Probe, read as XML after its declaration.
QStringList elementsOf(const QByteArray& probe) {
    QXmlStreamReader xml(probe.mid(probe.indexOf("?>") + 2));
    QStringList elements;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            elements << xml.name().toString() + " " + xml.namespaceUri().toString();
        else if (xml.isCharacters())
            elements.last() += " = " + xml.text().toString();
    }
    return xml.hasError() ? QStringList{xml.errorString()} : elements;
}

struct Camera {
    std::unique_ptr<sim::SimCamera> camera;  // none: answers the Probe only
    std::unique_ptr<sim::SimDiscoveryResponder> responder;
};

}  // namespace

class OnvifToolTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { m_cameras.clear(); }
    void probeTexts_data();
    void probeTexts();
    void extractBetween_data();
    void extractBetween();
    void resultTypeAndState_data();
    void resultTypeAndState();
    void deviceInfo_data();
    void deviceInfo();
    void deviceInfoFromSilentCamera_data();
    void deviceInfoFromSilentCamera();
    void searchListsEveryAnsweringDeviceOnce();
    void quietWindowRestartsAtEachAnswer();
    void quietSearchFindsNothing_data();
    void quietSearchFindsNothing();

private:
    Camera& addCamera(const std::string& address, const std::string& name, sim::DiscoveryOptions options = {},
                      bool commandPort = true);
    std::vector<Camera> m_cameras;
};

void OnvifToolTest::initTestCase() { QLoggingCategory::setFilterRules("default.debug=false"); }

Camera& OnvifToolTest::addCamera(const std::string& address, const std::string& name, sim::DiscoveryOptions options,
                                 bool commandPort) {
    Camera c;
    if (commandPort) {
        c.camera = std::make_unique<sim::SimCamera>(address);
        c.camera->setDeviceInfo(name, "SN" + address, "V2.0");
        if (!c.camera->start()) qFatal("camera %s does not start", address.c_str());
    }
    c.responder = std::make_unique<sim::SimDiscoveryResponder>(address, options);
    if (!c.responder->start()) qFatal("responder %s does not start", address.c_str());
    m_cameras.push_back(std::move(c));
    return m_cameras.back();
}

void OnvifToolTest::probeTexts_data() {
    QTest::addColumn<QByteArray>("probe");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("types");
    QTest::newRow("device") << QByteArray(OnvifTool::kProbeDevice) << 789
                            << expectedProbe("tds", "http://www.onvif.org/ver10/device/wsdl",
                                             "b2d3105d-34a2-40cd-b23c-dd70f34b44ca", "tds:Device")
                            << "Types http://schemas.xmlsoap.org/ws/2005/04/discovery = tds:Device";
    QTest::newRow("network") << QByteArray(OnvifTool::kProbeNetwork) << 805
                             << expectedProbe("dn", "http://www.onvif.org/ver10/network/wsdl",
                                              "de75a192-aadd-4caf-ab8f-99a3f08939d1", "dn:NetworkVideoTransmitter")
                             << "Types http://schemas.xmlsoap.org/ws/2005/04/discovery = dn:NetworkVideoTransmitter";
}

void OnvifToolTest::probeTexts() {
    QFETCH(QByteArray, probe);
    QFETCH(int, length);
    QFETCH(QByteArray, expected);
    QFETCH(QString, types);
    QCOMPARE(probe.size(), length);
    QCOMPARE(probe, expected);
    const QStringList elements = elementsOf(probe);
    const QString wsa = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
    QCOMPARE(elements.size(), 9);
    QCOMPARE(elements[0], QString("Envelope http://www.w3.org/2003/05/soap-envelope"));
    QCOMPARE(elements[1], QString("Header http://www.w3.org/2003/05/soap-envelope"));
    QVERIFY(elements[2].startsWith("MessageID " + wsa + " = uuid:"));
    QCOMPARE(elements[3], "To " + wsa + " = urn:schemas-xmlsoap-org:ws:2005:04:discovery");
    QCOMPARE(elements[4], "Action " + wsa + " = http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe");
    QCOMPARE(elements[5], QString("Body http://www.w3.org/2003/05/soap-envelope"));
    QCOMPARE(elements[6], QString("Probe http://schemas.xmlsoap.org/ws/2005/04/discovery"));
    QCOMPARE(elements[7], types);
    QCOMPARE(elements[8], QString("Scopes http://schemas.xmlsoap.org/ws/2005/04/discovery"));
}

void OnvifToolTest::extractBetween_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("result");
    QTest::newRow("host without port") << "http://127.0.0.10"
                                       << "http://"
                                       << ":"
                                       << "127.0.0.10";
    QTest::newRow("host with port") << "http://127.0.0.10:8080"
                                    << "http://"
                                    << ":"
                                    << "127.0.0.10";
    QTest::newRow("service address") << "<d:XAddrs>http://127.0.0.10/onvif/device_service</d:XAddrs>"
                                     << "<d:XAddrs>"
                                     << "/onvif/device_service</d:XAddrs>"
                                     << "http://127.0.0.10";
    QTest::newRow("begin missing") << "http://127.0.0.10"
                                   << "https://"
                                   << ":"
                                   << "";
    QTest::newRow("end right at start") << "a:b"
                                        << "a"
                                        << ":"
                                        << "";
    QTest::newRow("end only before start") << "x:<a>rest"
                                           << "<a>"
                                           << ":"
                                           << "rest";
    QTest::newRow("end missing") << "<a>rest"
                                 << "<a>"
                                 << "</a>"
                                 << "rest";
    QTest::newRow("last end counts") << "[a]b]c"
                                     << "["
                                     << "]"
                                     << "a]b";
    QTest::newRow("first begin counts") << "[a[b]"
                                        << "["
                                        << "]"
                                        << "a[b";
    QTest::newRow("case-sensitive") << "<D:XAddrs>x"
                                    << "<d:XAddrs>"
                                    << "<"
                                    << "";
}

void OnvifToolTest::extractBetween() {
    QFETCH(QString, text);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    QFETCH(QString, result);
    QCOMPARE(OnvifTool::extractBetween(text, begin, end), result);
}

void OnvifToolTest::resultTypeAndState_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("state");
    QTest::newRow("other text") << QByteArray("<d:ProbeMatches/>") << -1 << 0;
    QTest::newRow("set net success") << QByteArray("MCTP/1.0 200 OK\r\nset  net\r\nSuccess") << 0 << 1;
    QTest::newRow("set net, one blank") << QByteArray("MCTP/1.0 200 OK\r\nset net\r\n") << 1 << 0;
    QTest::newRow("success without status line") << QByteArray("Success") << -1 << 0;
}

void OnvifToolTest::resultTypeAndState() {
    QFETCH(QByteArray, data);
    QFETCH(int, type);
    QFETCH(int, state);
    OnvifTool tool(kLocal);
    QCOMPARE(tool.getResultType(data), type);
    QCOMPARE(tool.getResultState(data), state);
}

void OnvifToolTest::deviceInfo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("block");  // when not empty, the reply data instead of the stored block
    QTest::addColumn<QString>("platform");
    QTest::newRow("named") << "Alpha" << 1 << QByteArray() << "Alpha";
    QTest::newRow("UTF-8 name") << QString::fromUtf8("网络摄像机") << 1 << QByteArray()
                                << QString::fromUtf8("网络摄像机");
    QTest::newRow("empty name") << "" << 1 << QByteArray() << "";
    QTest::newRow("refused: listed with what the buffer holds") << "Refused" << 0 << QByteArray() << "";
    const QString full(32, 'N');
    QTest::newRow("name fills its field: the serial follows") << full << 1 << QByteArray() << full + "SN1";
    QTest::newRow("no zero byte: the whole block") << "" << 1 << QByteArray(112, 'B') << QString(112, 'B');
}

void OnvifToolTest::deviceInfo() {
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QByteArray, block);
    QFETCH(QString, platform);
    sim::SimCamera camera("127.0.0.2");
    camera.setDeviceInfo(name.toStdString(), "SN1", "V2.0");
    camera.setStatus(CmdGetDeviceInfo, status);
    if (!block.isEmpty()) {
        camera.setHandler(
            CmdGetDeviceInfo, [block](sim::SimLink& link, const sim::SimPacket& packet, const sim::Bytes&) {
                link.reply(packet.command,
                           sim::makeReply(packet.command, packet.session, 1, sim::Bytes(block.begin(), block.end())));
            });
    }
    QVERIFY(camera.start());
    OnvifTool tool(kLocal);
    QCOMPARE(tool.getDeviceInfo("127.0.0.2"), makeDeviceText("127.0.0.2", platform));
    const auto seen = camera.snapshot();
    QCOMPARE(seen.countReceived(CmdGetDeviceInfo), 1);
    QCOMPARE(seen.logins, 0);
    QTRY_COMPARE_WITH_TIMEOUT(camera.snapshot().openLinks, 0, 2000);  // the session was closed
    QCOMPARE(tool.getDeviceInfo("127.0.0.3"), QString());             // nobody there
    QCOMPARE(tool.getDeviceInfo("127.0.0.2/onvif/device_service http"), QString());
    QCOMPARE(tool.getDeviceInfo("127.0.0.2"), makeDeviceText("127.0.0.2", platform));  // the session is idle again
}

void OnvifToolTest::deviceInfoFromSilentCamera_data() {
    QTest::addColumn<bool>("portSilent");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("nextWaitMs");  // a longer wait of the session, which must not be the one used
    QTest::newRow("port takes no connection: the connect wait")
        << true << camwire::kConnectWaitMs << camwire::kConnectWaitMs + camwire::kExchangeMs;
    QTest::newRow("no reply: the receive wait") << false << camwire::kExchangeMs << camwire::kConnectWaitMs;
}

// A camera that stays silent is not listed once the session's wait for it is over, and the
// session is idle again for the next device.
void OnvifToolTest::deviceInfoFromSilentCamera() {
    QFETCH(bool, portSilent);
    QFETCH(int, waitMs);
    QFETCH(int, nextWaitMs);
    sim::SimCamera camera("127.0.0.2");
    camera.setDeviceInfo("Quiet", "SN1", "V2.0");
    sim::SimFaults noReply;
    noReply.command = CmdGetDeviceInfo;
    noReply.silent = !portSilent;
    camera.setFaults(noReply);
    QVERIFY(camera.start());
    camera.setSilent(portSilent);
    OnvifTool tool(kLocal);
    QElapsedTimer took;
    took.start();
    QCOMPARE(tool.getDeviceInfo("127.0.0.2"), QString());
    QVERIFY2(took.elapsed() >= waitMs && took.elapsed() < nextWaitMs, qPrintable(QString::number(took.elapsed())));
    QCOMPARE(camera.snapshot().countReceived(CmdGetDeviceInfo), portSilent ? 0 : 1);
    camera.setSilent(false);
    camera.setFaults({});
    QCOMPARE(tool.getDeviceInfo("127.0.0.2"), makeDeviceText("127.0.0.2", "Quiet"));
}

// One search against cameras with every answer the matching must handle.
void OnvifToolTest::searchListsEveryAnsweringDeviceOnce() {
    sim::DiscoveryOptions late;
    late.delayMs = 500;
    sim::DiscoveryOptions ported;
    ported.port = 8080;
    sim::DiscoveryOptions otherPrefix;
    otherPrefix.prefix = "wsdd";
    sim::DiscoveryOptions twoAddresses;
    twoAddresses.after = " http://127.0.0.6/onvif/device_service";
    sim::DiscoveryOptions ipv6First;
    ipv6First.before = "http://[fe80::1]/onvif/device_service ";
    sim::DiscoveryOptions otherPath;
    otherPath.path = "/onvif/services";
    sim::DiscoveryOptions announcing;
    announcing.helloBye = true;
    sim::DiscoveryOptions toGroup;
    toGroup.toGroup = true;

    addCamera("127.0.0.20", "Twenty");
    addCamera("127.0.0.2", "Two", late);  // its address is a prefix of the one listed before it
    addCamera("127.0.0.3", "Ported", ported);
    addCamera("127.0.0.4", "Prefixed", otherPrefix);
    addCamera("127.0.0.5", "Pair", twoAddresses);
    addCamera("127.0.0.6", "Second");  // answers too, for itself
    addCamera("127.0.0.7", "Six", ipv6First);
    addCamera("127.0.0.8", "Path", otherPath);
    addCamera("127.0.0.9", "NoPort", {}, false);
    addCamera("127.0.0.10", "Hello", announcing);
    addCamera("127.0.0.11", "");
    addCamera("127.0.0.12", "Refused").camera->setStatus(CmdGetDeviceInfo, 0);
    addCamera("127.0.0.13", "Group", toGroup);

    OnvifTool tool(kLocal);
    QVERIFY(tool.search());
    const QStringList found = tool.resultList();
    QStringList expected{makeDeviceText("127.0.0.20", "Twenty"), makeDeviceText("127.0.0.2", "Two"),
                         makeDeviceText("127.0.0.3", "Ported"),  makeDeviceText("127.0.0.6", "Second"),
                         makeDeviceText("127.0.0.10", "Hello"),  makeDeviceText("127.0.0.11", ""),
                         makeDeviceText("127.0.0.12", "")};
    QStringList sortedFound = found, sortedExpected = expected;
    sortedFound.sort();
    sortedExpected.sort();
    QCOMPARE(sortedFound, sortedExpected);
    QVERIFY(found.indexOf(makeDeviceText("127.0.0.20", "Twenty")) < found.indexOf(makeDeviceText("127.0.0.2", "Two")));

    for (const Camera& c : m_cameras) {
        QCOMPARE(c.responder->snapshot().probes,
                 (std::vector<std::string>{OnvifTool::kProbeDevice, OnvifTool::kProbeNetwork}));
    }
    // Both Probes answered: queried twice, listed once. Unrecognised answers are not queried.
    QCOMPARE(m_cameras[0].camera->snapshot().countReceived(CmdGetDeviceInfo), 2);
    QCOMPARE(m_cameras[9].camera->snapshot().countReceived(CmdGetDeviceInfo), 2);
    QCOMPARE(m_cameras[3].camera->snapshot().countReceived(CmdGetDeviceInfo), 0);
    QCOMPARE(m_cameras[4].camera->snapshot().countReceived(CmdGetDeviceInfo), 0);
    QCOMPARE(m_cameras[12].camera->snapshot().countReceived(CmdGetDeviceInfo), 0);

    // A second search on the same object starts a new list.
    m_cameras[0].camera->stop();
    QVERIFY(tool.search());
    QCOMPARE(tool.resultList().size(), found.size() - 1);
    QVERIFY(!listsAddress(tool.resultList(), "127.0.0.20"));
    QVERIFY(listsAddress(tool.resultList(), "127.0.0.2"));
}

// Each answer opens a new quiet window once it has been handled; one that comes after the window
// has closed is not read. The first camera takes kSlowInfoMs over each of its two queries (one per
// Probe answered), so the later answers come kShiftMs later than the chain's: inside a window
// counted from the end of those queries, after one counted from their start.
void OnvifToolTest::quietWindowRestartsAtEachAnswer() {
    constexpr int kSlowInfoMs = 1000;
    constexpr int kShiftMs = 2 * kSlowInfoMs - 300;
    QStringList expected;
    for (size_t i = 0; i < answer_chain::kListedDelaysMs.size(); ++i) {
        const std::string address = "127.0.0." + std::to_string(i + 2);
        sim::DiscoveryOptions options;
        options.delayMs = answer_chain::kListedDelaysMs[i] + (i > 0 ? kShiftMs : 0);
        Camera& c = addCamera(address, "Chain" + std::to_string(i), options);
        if (i == 0) {
            sim::SimFaults slow;
            slow.command = CmdGetDeviceInfo;
            slow.delayMs = kSlowInfoMs;
            c.camera->setFaults(slow);
        }
        expected << makeDeviceText(QString::fromStdString(address), QString("Chain%1").arg(i));
    }
    sim::DiscoveryOptions straggler;
    straggler.delayMs = answer_chain::kStragglerDelayMs + kShiftMs;
    addCamera("127.0.0.30", "Straggler", straggler);

    OnvifTool tool(kLocal);
    QVERIFY(tool.search());
    QCOMPARE(tool.resultList(), expected);
}

void OnvifToolTest::quietSearchFindsNothing_data() {
    QTest::addColumn<QString>("local");
    QTest::addColumn<int>("probes");
    QTest::newRow("socket not open") << "" << 0;
    QTest::newRow("camera stays silent") << kLocal << 2;
}

// Nothing arrives: the search ends empty once its quiet window is over.
void OnvifToolTest::quietSearchFindsNothing() {
    QFETCH(QString, local);
    QFETCH(int, probes);
    sim::DiscoveryOptions silent;
    silent.silent = true;
    Camera& c = addCamera("127.0.0.2", "Alpha", silent);
    OnvifTool tool(local);
    QElapsedTimer took;
    took.start();
    QVERIFY(!tool.search());
    QVERIFY2(took.elapsed() >= QuietWindow::kQuietMs, qPrintable(QString::number(took.elapsed())));
    QVERIFY(tool.resultList().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(int(c.responder->snapshot().probes.size()), probes, 2000);
    QCOMPARE(c.camera->snapshot().countReceived(CmdGetDeviceInfo), 0);
}

SCOUTLINE_QTEST_NET_MAIN(OnvifToolTest)

#include "onvif_tool_test.moc"
