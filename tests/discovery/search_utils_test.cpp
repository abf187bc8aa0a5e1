// The search coordinator on its own thread against simulated cameras that answer both searches.
#include <camwire/ProtocolRecords.h>

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <memory>
#include <vector>

#include "PortCheck.h"
#include "QtNetworkMain.h"
#include "SimNetwork.h"
#include "SimSearchCamera.h"
#include "discovery/DeviceText.h"
#include "discovery/SearchUtils.h"

namespace {

constexpr int kSearchWaitMs = 30000;  // generous: a search takes a little over 4 s

}  // namespace

class SearchUtilsTest : public QObject {
    Q_OBJECT
signals:
    void search(QString ip, int type);
    void searched();

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsEveryCameraOnce_data();
    void listsEveryCameraOnce();
    void mergesByExactAddress();
    void reusesObjectsPerAddress();
    void emptyAddressFindsNothing();

private:
    QStringList runSearch(const QString& ip);
    sim::SimSearchCamera& addBoth(const std::string& address, const std::string& name, const std::string& platform);
    sim::SimTextSearchResponder& addTextOnly(const std::string& address, const std::string& platform,
                                             sim::TextSearchOptions options = {});

    QThread* m_thread = nullptr;
    SearchUtils* m_utils = nullptr;
    std::vector<std::unique_ptr<sim::SimSearchCamera>> m_both;
    std::vector<std::unique_ptr<sim::SimTextSearchResponder>> m_textOnly;
};

void SearchUtilsTest::initTestCase() { QLoggingCategory::setFilterRules("default.debug=false"); }

// As the window does it: a coordinator without parent, moved to a thread of its own.
void SearchUtilsTest::init() {
    m_utils = new SearchUtils(nullptr);
    m_thread = new QThread;
    m_utils->moveToThread(m_thread);
    connect(this, &SearchUtilsTest::search, m_utils, &SearchUtils::Search);
    connect(m_utils, &SearchUtils::done, this, &SearchUtilsTest::searched);  // queued to this thread
    m_thread->start();
}

// The coordinator goes first, while its thread runs; the search objects end with the thread.
void SearchUtilsTest::cleanup() {
    delete m_utils;
    m_thread->quit();
    QVERIFY(m_thread->wait(10000));
    delete m_thread;
    QVERIFY(udpPortFree("127.0.0.1", 8010));
    m_both.clear();
    m_textOnly.clear();
}

QStringList SearchUtilsTest::runSearch(const QString& ip) {
    QSignalSpy done(this, &SearchUtilsTest::searched);
    emit search(ip, 0);
    if (!done.wait(kSearchWaitMs) || done.count() != 1) return {"no done()"};
    return m_utils->resultList();
}

sim::SimSearchCamera& SearchUtilsTest::addBoth(const std::string& address, const std::string& name,
                                               const std::string& platform) {
    m_both.push_back(std::make_unique<sim::SimSearchCamera>(address, name, platform));
    if (!m_both.back()->start()) qFatal("camera %s does not start", address.c_str());
    return *m_both.back();
}

sim::SimTextSearchResponder& SearchUtilsTest::addTextOnly(const std::string& address, const std::string& platform,
                                                          sim::TextSearchOptions options) {
    m_textOnly.push_back(std::make_unique<sim::SimTextSearchResponder>(address, platform, options));
    if (!m_textOnly.back()->start()) qFatal("responder %s does not start", address.c_str());
    return *m_textOnly.back();
}

void SearchUtilsTest::listsEveryCameraOnce_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("1 camera") << 1;
    QTest::newRow("3 cameras") << 3;
    QTest::newRow("40 cameras") << 40;
}

// Cameras found by both protocols are listed once, by their WS-Discovery entry with the name of
// the information block; the cameras only the text search finds follow.
void SearchUtilsTest::listsEveryCameraOnce() {
    QFETCH(int, count);
    const int textCount = count / 4 + 1;
    QStringList expectedFirst, expectedLast;
    for (int i = 0; i < count; ++i) {
        const std::string address = sim::cameraAddress(i);
        addBoth(address, "Cam" + std::to_string(i), "Text" + std::to_string(i));
        expectedFirst << makeDeviceText(QString::fromStdString(address), QString("Cam%1").arg(i));
    }
    for (int i = count; i < count + textCount; ++i) {
        const std::string address = sim::cameraAddress(i);
        addTextOnly(address, "摄像机" + std::to_string(i));
        expectedLast << makeDeviceText(QString::fromStdString(address), QString::fromUtf8("摄像机%1").arg(i));
    }
    const QStringList found = runSearch("127.0.0.1");
    QCOMPARE(found.size(), count + textCount);
    QStringList first = found.mid(0, count), last = found.mid(count);
    first.sort();
    last.sort();
    expectedFirst.sort();
    expectedLast.sort();
    QCOMPARE(first, expectedFirst);
    QCOMPARE(last, expectedLast);
    for (const auto& camera : m_both) QCOMPARE(int(camera->textSearch.snapshot().requests.size()), 1);
}

// Guards the sound merge against two edges of the substring rule: an address that is a prefix of a listed
// one is still added, and a text-search device that answers twice is listed once.
void SearchUtilsTest::mergesByExactAddress() {
    addBoth("127.0.0.20", "Twenty", "TextTwenty");
    addBoth("127.0.0.3", "Three", "TextThree").textSearch.stop();  // found by WS-Discovery only
    sim::TextSearchOptions twice;
    twice.twice = true;
    addTextOnly("127.0.0.2", "Two", twice);  // a prefix of a listed address, answering twice
    sim::TextSearchOptions noIp;
    noIp.withoutIp = true;
    addTextOnly("127.0.0.4", "NoIp", noIp);
    const QStringList found = runSearch("127.0.0.1");
    QCOMPARE(found.size(), 3);
    QStringList ws = found.mid(0, 2);
    ws.sort();
    QCOMPARE(ws, (QStringList{makeDeviceText("127.0.0.20", "Twenty"), makeDeviceText("127.0.0.3", "Three")}));
    QCOMPARE(found[2], makeDeviceText("127.0.0.2", "Two"));
    QCOMPARE(valueOf(found[2], "MASK=").toString(), QString(" "));  // the reply's MASK is not taken
    QCOMPARE(valueOf(found[2], "MAC=").toString(), QString());
    QCOMPARE(m_textOnly[0]->snapshot().answersSent, 2);
}

void SearchUtilsTest::reusesObjectsPerAddress() {
    sim::SimSearchCamera& camera = addBoth(sim::cameraAddress(0), "Cam", "Text");
    const QStringList expected{makeDeviceText(QString::fromStdString(sim::cameraAddress(0)), "Cam")};
    const char* other = "127.0.0.200";
    const QStringList ips{"127.0.0.1", "127.0.0.1", other, "127.0.0.1"};
    const std::vector<std::string> cseqs{"1", "2", "1", "1"};
    const std::vector<std::string> textSenders{"127.0.0.1:8010", "127.0.0.1:8010", "127.0.0.200:8010",
                                               "127.0.0.1:8010"};
    for (int i = 0; i < ips.size(); ++i) {
        QCOMPARE(runSearch(ips[i]), expected);
        const auto requests = camera.textSearch.snapshot().requests;
        QCOMPARE(int(requests.size()), i + 1);
        QCOMPARE(requests[i].cseq, cseqs[i]);
        QCOMPARE(requests[i].from, textSenders[i]);
        // Both Probes of each search leave from that search's address; both answers were seen, so
        // both Probes are on record.
        QCOMPARE(camera.camera.snapshot().countReceived(CmdGetDeviceInfo), 2 * (i + 1));
        const auto probeSenders = camera.discovery.snapshot().senders;
        QCOMPARE(int(probeSenders.size()), 2 * (i + 1));
        for (int p = 2 * i; p < 2 * (i + 1); ++p)
            QCOMPARE(QString::fromStdString(probeSenders[p]).section(':', 0, 0), ips[i]);
    }
    const auto probeSenders = camera.discovery.snapshot().senders;
    QCOMPARE(probeSenders[2], probeSenders[0]);  // reused object: the same socket
    const auto requests = camera.textSearch.snapshot().requests;
    QCOMPARE(requests[1].clientId, requests[0].clientId);   // reused object
    QVERIFY(requests[2].clientId != requests[1].clientId);  // new object for another address
    QVERIFY(requests[3].clientId != requests[0].clientId);  // and again on the way back
    QVERIFY(requests[3].clientId != requests[2].clientId);
    QVERIFY(udpPortFree(other, 8010));  // the replaced object let go of its socket
}

void SearchUtilsTest::emptyAddressFindsNothing() {
    sim::SimSearchCamera& camera = addBoth(sim::cameraAddress(0), "Cam", "Text");
    QCOMPARE(runSearch(""), QStringList());
    QVERIFY(camera.textSearch.snapshot().requests.empty());
    QVERIFY(camera.discovery.snapshot().probes.empty());
}

SCOUTLINE_QTEST_NET_MAIN(SearchUtilsTest)

#include "search_utils_test.moc"
