#include <camwire/ProtocolRecords.h>

#include <QTextCodec>
#include <QtTest>
#include <chrono>
#include <memory>

#include "JobLog.h"
#include "QtNetworkMain.h"
#include "ShortTiming.h"
#include "SimCamera.h"
#include "SimNetwork.h"
#include "ThreadRun.h"
#include "jobs/FinishState.h"
#include "jobs/ImportParams.h"

namespace {

constexpr uint8_t kImport = 0x75;
constexpr int kRealStartPauseMs = 500;
constexpr int kReceiveWaitMs = 3000;  // the session's receive time-out
// The start pause, three answers (challenge, digest, import) each within the receive time-out, and a
// loaded machine.
constexpr int kLimitMs = kRealStartPauseMs + 3 * kReceiveWaitMs + 5000;

enum Camera { Accepting, StatusZero, Closing, Silent, WrongCommand, WrongAccount, ClosingAtLogin, Absent };

using Ms = std::chrono::milliseconds;

// The local 8-bit code page for one case; the system's again at the end of the scope.
class LocalCodePage {
public:
    explicit LocalCodePage(const QByteArray& name) {
        if (!name.isEmpty()) QTextCodec::setCodecForLocale(QTextCodec::codecForName(name));
    }
    ~LocalCodePage() { QTextCodec::setCodecForLocale(nullptr); }
    LocalCodePage(const LocalCodePage&) = delete;
    LocalCodePage& operator=(const LocalCodePage&) = delete;
};

}  // namespace

class ImportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { log.reset(new JobLog); }
    void cleanupTestCase() { log.reset(); }
    void import_data();
    void import();

private:
    std::unique_ptr<JobLog> log;
};

void ImportTest::import_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("camera");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QByteArray>("codePage");  // empty: the system's
    QTest::addColumn<bool>("realPause");       // the job's own start pause instead of the shortened one
    auto row = [](const char* name, const QString& text, Camera camera, FinishState state, bool sent,
                  const QByteArray& codePage = QByteArray(), bool realPause = false) {
        QTest::newRow(name) << text << int(camera) << int(state) << sent << codePage << realPause;
    };
    const QString text = "video.bitrate=4096 video.fps=25 osd.title=Gate";
    row("accepted", text, Accepting, FinishSuccess, true);
    row("accepted after the real start pause", text, Accepting, FinishSuccess, true, QByteArray(), true);
    row("non-ASCII text", QString::fromUtf8("osd.title=Tor Süd"), Accepting, FinishSuccess, true);
    row("Chinese text, GBK code page", QString::fromUtf8("osd.title=东门"), Accepting, FinishSuccess, true, "GBK");
    row("status 0", text, StatusZero, FinishFailed, true);
    row("connection closed", text, Closing, FinishFailed, true);
    row("no answer", text, Silent, FinishFailed, true);
    row("reply to another command", text, WrongCommand, FinishFailed, true);
    row("empty text", QString(), Accepting, FinishSuccess, true);
    row("1010 bytes", QString(1010, 'p'), Accepting, FinishSuccess, true);
    row("1011 bytes", QString(1011, 'p'), Accepting, FinishFailed, false);
    row("wrong account", text, WrongAccount, FinishFailed, false);
    row("connection closed at the login", text, ClosingAtLogin, FinishFailed, false);
    row("no camera", text, Absent, FinishFailed, false);
}

void ImportTest::import() {
    QFETCH(QString, text);
    QFETCH(int, camera);
    QFETCH(int, state);
    QFETCH(bool, sent);
    QFETCH(QByteArray, codePage);
    QFETCH(bool, realPause);
    const LocalCodePage local(codePage);
    const QByteArray bytes = text.toLocal8Bit();
    if (!codePage.isEmpty()) QVERIFY(bytes != text.toUtf8());
    sim::SimCamera sim(sim::cameraAddress(0));
    sim.setAccount("admin", camera == WrongAccount ? "other" : "pw1234");
    if (camera == StatusZero) sim.setStatus(kImport, 0);
    if (camera == Closing || camera == Silent || camera == WrongCommand || camera == ClosingAtLogin) {
        sim::SimFaults faults;
        faults.command = camera == ClosingAtLogin ? uint8_t(CmdLoginDigest) : kImport;
        faults.close = camera == Closing || camera == ClosingAtLogin;
        faults.wrongCommand = camera == WrongCommand;
        faults.silent = camera == Silent;
        sim.setFaults(faults);
    }
    if (camera != Absent) QVERIFY(sim.start());

    JobLog::clear();
    const QString ip = QString::fromStdString(sim.address());
    const auto job = realPause ? std::make_unique<ImportParams>(ip, text, testAccount())
                               : std::make_unique<ImportParams>(ip, text, testAccount(), kShortStartMs);
    job->setIndex(3);
    JobLog::watch(*job);
    EndsBeforeLeaving ends(*job, [&] { sim.stop(); });
    const auto started = std::chrono::steady_clock::now();
    QVERIFY2(startAndWait(*job, kLimitMs), qPrintable(QStringLiteral("no result within %1 ms").arg(kLimitMs)));
    if (camera == Silent) QVERIFY(std::chrono::steady_clock::now() - started >= Ms(kReceiveWaitMs));

    QVERIFY(JobLog::reportedOnce(3, state));
    // Only a camera that answered the login and said no is a refusal.
    QVERIFY(JobLog::refusedBefore(3, state, camera == WrongAccount));
    QCOMPARE(JobLog::lines().first(), QString("index:3  enter update"));
    const auto seen = sim.snapshot();
    if (camera != Absent)
        QVERIFY(seen.connections.front().opened - started >= Ms(realPause ? kRealStartPauseMs : kShortStartMs));
    QCOMPARE(seen.countReceived(kImport), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(JobLog::count(text), 2);  // the text, then its 8-bit form read back
        const auto& packets = seen.received;
        const auto packet = std::find_if(packets.begin(), packets.end(), [](auto& p) { return p.command == kImport; });
        QCOMPARE(packet->length, uint32_t(14 + bytes.size()));
        QCOMPARE(packet->payload(), sim::Bytes(bytes.begin(), bytes.end()));
    }
    if (state == FinishSuccess) QCOMPARE(QByteArray::fromStdString(seen.importedText), bytes);
    QTRY_COMPARE(sim.snapshot().openLinks, 0);  // the session was closed
}

SCOUTLINE_QTEST_NET_MAIN(ImportTest)
#include "import_test.moc"
