// WS-Discovery search: Probe texts, reply matching and information queries against
// simulated cameras.
#include <QLoggingCategory>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>
#include <vector>

#include "AnswerChain.h"
#include "QtNetworkMain.h"
#include "SimCamera.h"
#include "SimDiscoveryResponder.h"
#include "discovery/DeviceText.h"
#include "discovery/OnvifTool.h"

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
    void searchListsEveryAnsweringDeviceOnce();
    void quietWindowRestartsAtEachAnswer();
    void closedSocketFindsNothing();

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
    QTest::addColumn<QString>("platform");
    QTest::newRow("named") << "Alpha" << 1 << "Alpha";
    QTest::newRow("UTF-8 name") << QString::fromUtf8("网络摄像机") << 1 << QString::fromUtf8("网络摄像机");
    QTest::newRow("empty name") << "" << 1 << "";
    QTest::newRow("refused: listed with what the buffer holds") << "Refused" << 0 << "";
}

void OnvifToolTest::deviceInfo() {
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QString, platform);
    sim::SimCamera camera("127.0.0.2");
    camera.setDeviceInfo(name.toStdString(), "SN1", "V2.0");
    camera.setStatus(CmdGetDeviceInfo, status);
    QVERIFY(camera.start());
    OnvifTool tool(kLocal);
    QCOMPARE(tool.getDeviceInfo("127.0.0.2"), makeDeviceText("127.0.0.2", platform));
    const auto seen = camera.snapshot();
    QCOMPARE(seen.countReceived(CmdGetDeviceInfo), 1);
    QCOMPARE(seen.logins, 0);
    QTRY_COMPARE(camera.snapshot().openLinks, 0);          // the session was closed
    QCOMPARE(tool.getDeviceInfo("127.0.0.3"), QString());  // nobody there
    QCOMPARE(tool.getDeviceInfo("127.0.0.2/onvif/device_service http"), QString());
    QCOMPARE(tool.getDeviceInfo("127.0.0.2"), makeDeviceText("127.0.0.2", platform));  // the session is idle again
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

// Each answer opens a new quiet window; one that comes after the window has closed is not read.
void OnvifToolTest::quietWindowRestartsAtEachAnswer() {
    QStringList expected;
    for (size_t i = 0; i < answer_chain::kListedDelaysMs.size(); ++i) {
        const std::string address = "127.0.0." + std::to_string(i + 2);
        sim::DiscoveryOptions options;
        options.delayMs = answer_chain::kListedDelaysMs[i];
        addCamera(address, "Chain" + std::to_string(i), options);
        expected << makeDeviceText(QString::fromStdString(address), QString("Chain%1").arg(i));
    }
    sim::DiscoveryOptions straggler;
    straggler.delayMs = answer_chain::kStragglerDelayMs;
    addCamera("127.0.0.30", "Straggler", straggler);

    OnvifTool tool(kLocal);
    QVERIFY(tool.search());
    QCOMPARE(tool.resultList(), expected);
}

void OnvifToolTest::closedSocketFindsNothing() {
    Camera& c = addCamera("127.0.0.2", "Alpha");
    OnvifTool tool("");
    QVERIFY(!tool.search());
    QVERIFY(tool.resultList().isEmpty());
    QVERIFY(c.responder->snapshot().probes.empty());
}

SCOUTLINE_QTEST_NET_MAIN(OnvifToolTest)

#include "onvif_tool_test.moc"
