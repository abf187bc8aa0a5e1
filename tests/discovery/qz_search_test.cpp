// Text search: request and reply bytes, the reply check, and searches against simulated
// cameras with misbehaving answers.
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

#include "AnswerChain.h"
#include "QtNetworkMain.h"
#include "SimTextSearchResponder.h"
#include "discovery/QuietWindow.h"
#include "discovery/QzSearch.h"

namespace {

const char kLocal[] = "127.0.0.1";

QByteArray inverted(QByteArray bytes) {
    invertBytes(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

class QzSearchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { m_cameras.clear(); }
    void requestBytes();
    void inversionRoundTrip();
    void extractField_data();
    void extractField();
    void extractFieldStaysInsideItsField();
    void checkReply_data();
    void checkReply();
    void readyReadSignalsExpectedType();
    void searchKeepsCheckedReplies();
    void quietWindowRestartsAtEachAnswer();
    void quietSearchFindsNothing_data();
    void quietSearchFindsNothing();

private:
    sim::SimTextSearchResponder& addCamera(const std::string& address, const std::string& name,
                                           sim::TextSearchOptions options = {});
    std::vector<std::unique_ptr<sim::SimTextSearchResponder>> m_cameras;
};

void QzSearchTest::initTestCase() { QLoggingCategory::setFilterRules("default.debug=false"); }

sim::SimTextSearchResponder& QzSearchTest::addCamera(const std::string& address, const std::string& name,
                                                     sim::TextSearchOptions options) {
    m_cameras.push_back(std::make_unique<sim::SimTextSearchResponder>(address, name, options));
    if (!m_cameras.back()->start()) qFatal("responder %s does not start", address.c_str());
    return *m_cameras.back();
}

void QzSearchTest::requestBytes() {
    const QString id = "U2NvdXRsaW5lU2VhcmNoabcdeABCDE";
    const QByteArray first = QzSearch::requestText(1, id);
    QCOMPARE(first.size(), 114);
    QCOMPARE(first, QByteArray("SEARCH * IMAGE+/1.0\r\nCSeq:1\r\nClient-ID:U2NvdXRsaW5lU2VhcmNoabcdeABCDE\r\n"
                               "Accept-Type:text/IMAGE+\r\nContent-Length:0\r\n"));
    QCOMPARE(QzSearch::requestText(12, id).size(), 115);
    QVERIFY(QzSearch::requestText(12, id).contains("\r\nCSeq:12\r\n"));
}

void QzSearchTest::inversionRoundTrip() {
    const QByteArray request = QzSearch::requestText(1, "U2NvdXRsaW5lU2VhcmNoabcdeABCDE");
    const QByteArray wire = inverted(request);
    QCOMPARE(wire.size(), 114);
    for (int i = 0; i < request.size(); ++i) QCOMPARE(uchar(wire[i]), uchar(255 - uchar(request[i])));
    QCOMPARE(inverted(wire), request);
    QCOMPARE(inverted(QByteArray("\0\xff\x0f", 3)), QByteArray("\xff\0\xf0", 3));  // zero bytes too
}

void QzSearchTest::extractField_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("keepKey");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("CR LF line") << QByteArray("CSeq:") << QByteArray("X\r\nCSeq:7\r\nY") << 0 << 0 << QByteArray("7");
    QTest::newRow("key kept") << QByteArray("CSeq:") << QByteArray("X\r\nCSeq:7\r\n") << 1 << 0 << QByteArray("CSeq:7");
    QTest::newRow("line feed") << QByteArray("IP=") << QByteArray("IP=127.0.0.2\nZ") << 0 << 0
                               << QByteArray("127.0.0.2");
    QTest::newRow("to the end") << QByteArray("IP=") << QByteArray("IP=127.0.0.2") << 0 << 0 << QByteArray("127.0.0.2");
    QTest::newRow("first occurrence") << QByteArray("A:") << QByteArray("A:1\nA:2") << 0 << 0 << QByteArray("1");
    QTest::newRow("case-sensitive") << QByteArray("cseq:") << QByteArray("CSeq:7") << 0 << -1
                                    << QByteArray("untouched");
    QTest::newRow("missing") << QByteArray("Client-ID:") << QByteArray("CSeq:7") << 0 << -1 << QByteArray("untouched");
    QTest::newRow("empty value") << QByteArray("CSeq:") << QByteArray("CSeq:\r\n") << 0 << 0 << QByteArray("");
}

void QzSearchTest::extractField() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, text);
    QFETCH(int, keepKey);
    QFETCH(int, result);
    QFETCH(QByteArray, field);
    char dst[kReplyFieldSize] = "untouched";
    QCOMPARE(::extractField(dst, key.constData(), text.constData(), keepKey, sizeof dst), result);
    QCOMPARE(QByteArray(dst), field);
}

void QzSearchTest::extractFieldStaysInsideItsField() {
    char buffer[kReplyFieldSize + 8];
    std::memset(buffer, '#', sizeof buffer);
    const QByteArray text = "CSeq:" + QByteArray(100, '9') + "\r\n";
    QCOMPARE(::extractField(buffer, "CSeq:", text.constData(), 0, kReplyFieldSize), 0);
    QCOMPARE(QByteArray(buffer), QByteArray(kReplyFieldSize - 1, '9'));
    QCOMPARE(QByteArray(buffer + kReplyFieldSize, 8), QByteArray(8, '#'));
}

void QzSearchTest::checkReply_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("accepted");
    const QByteArray tail = "\r\nIP=127.0.0.2\r\nPlatform-Message=Cam\r\n";
    QTest::newRow("echoes both") << "IMAGE+/1.0  200 OK\r\nCSeq:0\r\nClient-ID:{id}" + tail << true;
    QTest::newRow("status line goes on") << "IMAGE+/1.0  200 OK, more\r\nCSeq:0\r\nClient-ID:{id}" + tail << true;
    QTest::newRow("other order") << "IMAGE+/1.0  200 OK\r\nClient-ID:{id}\r\nCSeq:0" + tail << true;
    QTest::newRow("ends at the text's end") << QByteArray("IMAGE+/1.0  200 OK\r\nCSeq:0\r\nClient-ID:{id}") << true;
    QTest::newRow("status line one short") << "IMAGE+/1.0  200 O\r\nCSeq:0\r\nClient-ID:{id}" + tail << false;
    QTest::newRow("single blank") << "IMAGE+/1.0 200 OK\r\nCSeq:0\r\nClient-ID:{id}" + tail << false;
    QTest::newRow("empty line first") << "\r\nIMAGE+/1.0  200 OK\r\nCSeq:0\r\nClient-ID:{id}" + tail << false;
    QTest::newRow("other status") << "IMAGE+/1.0  404 Not Found\r\nCSeq:0\r\nClient-ID:{id}" + tail << false;
    QTest::newRow("blank after CSeq") << "IMAGE+/1.0  200 OK\r\nCSeq: 0\r\nClient-ID:{id}" + tail << false;
    QTest::newRow("leading zero") << "IMAGE+/1.0  200 OK\r\nCSeq:00\r\nClient-ID:{id}" + tail << false;
    QTest::newRow("other number") << "IMAGE+/1.0  200 OK\r\nCSeq:1\r\nClient-ID:{id}" + tail << false;
    QTest::newRow("no CSeq") << "IMAGE+/1.0  200 OK\r\nClient-ID:{id}" + tail << false;
    QTest::newRow("no Client-ID") << "IMAGE+/1.0  200 OK\r\nCSeq:0" + tail << false;
    QTest::newRow("other client") << "IMAGE+/1.0  200 OK\r\nCSeq:0\r\nClient-ID:U2NvdXRsaW5lU2VhcmNoaaaaaaaaaa" + tail
                                  << false;
    QTest::newRow("identifier goes on") << "IMAGE+/1.0  200 OK\r\nCSeq:0\r\nClient-ID:{id}x" + tail << false;
    QTest::newRow("identifier cut at 63")
        << "IMAGE+/1.0  200 OK\r\nCSeq:0\r\nClient-ID:{id}" + QByteArray(40, 'x') + tail << false;
    QTest::newRow("blank after Client-ID") << "IMAGE+/1.0  200 OK\r\nCSeq:0\r\nClient-ID: {id}" + tail << false;
}

void QzSearchTest::checkReply() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, accepted);
    QzSearch search(kLocal);  // sequence number 0 until its first search
    reply.replace("{id}", search.clientId().toLatin1());
    QCOMPARE(search.checkReply(reply.constData()), accepted);
    QzSearch other(kLocal);
    if (other.clientId() != search.clientId()) QVERIFY(!other.checkReply(reply.constData()));
}

void QzSearchTest::readyReadSignalsExpectedType() {
    QzSearch search(kLocal);
    QSignalSpy finished(&search, &QzSearch::finish);
    QUdpSocket camera;
    camera.writeDatagram("MCTP/1.0 200 OK\r\nset  net\r\nSuccess", QHostAddress(kLocal), 8010);
    camera.writeDatagram("something else", QHostAddress(kLocal), 8010);
    QTRY_VERIFY_WITH_TIMEOUT((search.readyRead(), search.rawText().contains("something else")), 2000);
    QCOMPARE(finished.count(), 1);  // for the datagram of the expected type -1 only
    QVERIFY(search.rawText().startsWith("MCTP/1.0 200 OK"));
    QCOMPARE(search.getResultType("MCTP/1.0 200 OK\r\nset  net"), 0);
    QCOMPARE(search.getResultState("MCTP/1.0 200 OK\r\nSuccess"), 1);
}

void QzSearchTest::searchKeepsCheckedReplies() {
    addCamera("127.0.0.2", "网络摄像机");
    // One misbehaviour per camera.
    const struct {
        const char* address;
        const char* name;
        bool sim::TextSearchOptions::*fault;
    } faulty[] = {
        {"127.0.0.3", "WrongCSeq", &sim::TextSearchOptions::wrongCSeq},
        {"127.0.0.4", "SingleBlank", &sim::TextSearchOptions::singleBlank},
        {"127.0.0.5", "Foreign", &sim::TextSearchOptions::foreignClient},
        {"127.0.0.6", "Group", &sim::TextSearchOptions::toGroup},
        {"127.0.0.7", "Twice", &sim::TextSearchOptions::twice},
        {"127.0.0.8", "Late", &sim::TextSearchOptions::late},
        {"127.0.0.9", "Zero", &sim::TextSearchOptions::zeroTail},
        {"127.0.0.10", "NoIp", &sim::TextSearchOptions::withoutIp},
    };
    for (const auto& camera : faulty) {
        sim::TextSearchOptions options;
        options.*camera.fault = true;
        addCamera(camera.address, camera.name, options);
    }
    const sim::SimTextSearchResponder& late = *m_cameras[6];

    QzSearch search(kLocal);
    for (int round = 1; round <= 2; ++round) {
        QVERIFY(search.search());
        const QStringList found = search.resultList();
        QCOMPARE(found.size(), 5);
        QCOMPARE(found.filter("Platform-Message=Twice\r\n").size(), 2);  // the search keeps duplicates
        QCOMPARE(found.filter("IP=127.0.0.2\r\n").size(), 1);
        QVERIFY(found.filter("IP=127.0.0.2\r\n")[0].contains(QString::fromUtf8("Platform-Message=网络摄像机\r\n")));
        QStringList zero = found.filter("Platform-Message=Zero\r\n");
        QCOMPARE(zero.size(), 1);
        QVERIFY(zero[0].contains(QChar(0) + QString("Tail=after zero\r\n")));  // kept whole, past the zero byte
        QCOMPARE(found.filter("Platform-Message=NoIp\r\n").size(), 1);
        for (const auto& camera : m_cameras) {
            const auto requests = camera->snapshot().requests;
            QCOMPARE(int(requests.size()), round);
            QCOMPARE(requests.back().from, std::string("127.0.0.1:8010"));
            QCOMPARE(requests.back().cseq, std::to_string(round));
            QCOMPARE(QString::fromStdString(requests.back().clientId), search.clientId());
            QCOMPARE(QByteArray::fromStdString(requests.back().text), QzSearch::requestText(round, search.clientId()));
        }
    }
    // The late reply to the first search arrived during the second and was dropped.
    QCOMPARE(late.snapshot().answersSent, 1);
    QVERIFY(search.rawText().contains("IP=127.0.0.8\r\n"));
    QVERIFY(search.rawText().contains("CSeq:1\r\n"));
    QVERIFY(!search.resultList().join(";").contains("127.0.0.8"));
}

// Each answer opens a new quiet window; one that comes after the window has closed is not read.
void QzSearchTest::quietWindowRestartsAtEachAnswer() {
    QStringList expected;
    for (size_t i = 0; i < answer_chain::kListedDelaysMs.size(); ++i) {
        sim::TextSearchOptions options;
        options.delayMs = answer_chain::kListedDelaysMs[i];
        addCamera("127.0.0." + std::to_string(i + 2), "Chain" + std::to_string(i), options);
        expected << QString("IP=127.0.0.%1\r\n").arg(i + 2);
    }
    sim::TextSearchOptions straggler;
    straggler.delayMs = answer_chain::kStragglerDelayMs;
    addCamera("127.0.0.30", "Straggler", straggler);

    QzSearch search(kLocal);
    QVERIFY(search.search());
    const QStringList found = search.resultList();
    QCOMPARE(found.size(), expected.size());
    for (int i = 0; i < found.size(); ++i) QVERIFY2(found[i].contains(expected[i]), qPrintable(found[i]));
    QVERIFY(!search.rawText().contains("IP=127.0.0.30\r\n"));
}

void QzSearchTest::quietSearchFindsNothing_data() {
    QTest::addColumn<QString>("local");
    QTest::addColumn<int>("requests");
    QTest::newRow("socket not open") << "" << 0;
    QTest::newRow("camera stays silent") << kLocal << 1;
}

// Nothing arrives: the search ends empty once its quiet window is over.
void QzSearchTest::quietSearchFindsNothing() {
    QFETCH(QString, local);
    QFETCH(int, requests);
    sim::TextSearchOptions silent;
    silent.silent = true;
    const sim::SimTextSearchResponder& camera = addCamera("127.0.0.2", "Quiet", silent);
    QzSearch search(local);
    QElapsedTimer took;
    took.start();
    QVERIFY(!search.search());
    QVERIFY2(took.elapsed() >= QuietWindow::kQuietMs, qPrintable(QString::number(took.elapsed())));
    QVERIFY(search.resultList().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(int(camera.snapshot().requests.size()), requests, 2000);
}

SCOUTLINE_QTEST_NET_MAIN(QzSearchTest)

#include "qz_search_test.moc"
