#include <camwire/ProtocolRecords.h>

#include <QtTest>
#include <memory>

#include "jobs/FinishState.h"
#include "jobs/ImportParams.h"
#include "JobLog.h"
#include "QtNetworkMain.h"
#include "ShortTiming.h"
#include "SimCamera.h"
#include "SimNetwork.h"
#include "ThreadRun.h"

namespace {

constexpr uint8_t kImport = 0x75;

enum Camera { Accepting, StatusZero, Closing, WrongAccount, ClosingAtLogin, Absent };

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
    const QString text = "video.bitrate=4096 video.fps=25 osd.title=Gate";
    QTest::newRow("accepted") << text << int(Accepting) << int(FinishSuccess) << true;
    QTest::newRow("non-ASCII text") << QString::fromUtf8("osd.title=Tor Süd") << int(Accepting) << int(FinishSuccess)
                                    << true;
    QTest::newRow("status 0") << text << int(StatusZero) << int(FinishFailed) << true;
    QTest::newRow("connection closed") << text << int(Closing) << int(FinishFailed) << true;
    QTest::newRow("empty text") << QString() << int(Accepting) << int(FinishSuccess) << true;
    QTest::newRow("1010 bytes") << QString(1010, 'p') << int(Accepting) << int(FinishSuccess) << true;
    QTest::newRow("1011 bytes") << QString(1011, 'p') << int(Accepting) << int(FinishFailed) << false;
    QTest::newRow("wrong account") << text << int(WrongAccount) << int(FinishFailed) << false;
    QTest::newRow("connection closed at the login") << text << int(ClosingAtLogin) << int(FinishFailed) << false;
    QTest::newRow("no camera") << text << int(Absent) << int(FinishFailed) << false;
}

void ImportTest::import() {
    QFETCH(QString, text);
    QFETCH(int, camera);
    QFETCH(int, state);
    QFETCH(bool, sent);
    sim::SimCamera sim(sim::cameraAddress(0));
    sim.setAccount("admin", camera == WrongAccount ? "other" : "pw1234");
    if (camera == StatusZero) sim.setStatus(kImport, 0);
    if (camera == Closing || camera == ClosingAtLogin) {
        sim::SimFaults faults;
        faults.command = camera == Closing ? kImport : uint8_t(CmdLoginDigest);
        faults.close = true;
        sim.setFaults(faults);
    }
    if (camera != Absent) QVERIFY(sim.start());

    JobLog::clear();
    ImportParams job(QString::fromStdString(sim.address()), text, testAccount(), kShortStartMs);
    job.setIndex(3);
    JobLog::watch(job);
    QVERIFY(startAndWait(job, 30000));

    QVERIFY(JobLog::reportedOnce(3, state));
    // Only a camera that answered the login and said no is a refusal.
    QVERIFY(JobLog::refusedBefore(3, state, camera == WrongAccount));
    QCOMPARE(JobLog::lines().first(), QString("index:3  enter update"));
    const QByteArray bytes = text.toLocal8Bit();
    const auto seen = sim.snapshot();
    QCOMPARE(seen.countReceived(kImport), sent ? 1 : 0);
    if (sent) {
        QVERIFY(JobLog::count(text) >= 1);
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
