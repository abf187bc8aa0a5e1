#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>

#include "JobLog.h"
#include "QtNetworkMain.h"
#include "ShortTiming.h"
#include "SimCamera.h"
#include "SimFirmwareFile.h"
#include "SimNetwork.h"
#include "SimUploadReceiver.h"
#include "ThreadRun.h"
#include "jobs/DevicePing.h"
#include "jobs/FinishState.h"
#include "jobs/UpgradeThread.h"

namespace {

constexpr int kIndex = 5;
constexpr int kNeverBackMs = 600000;
constexpr size_t kTwoChunks = 39936 + 100;
constexpr int kRealStartPauseMs = 500;
constexpr int kRealRebootWaitMs = 5000;
constexpr int kDownAfterWaitMs = 500;  // a refusing reboot outlasts the wait after the upload by this
constexpr int kSilentProbes = 3;       // a silent reboot outlasts the wait by this many probes
constexpr int kConnectWaitMs = 5000;   // the session's, for a camera that answers no connection attempt
// Connection, login and upload, and a loaded machine.
constexpr int kMarginMs = 8000;

enum Camera {
    Rebooting,
    NeverBack,
    SilentRebooting,
    SilentNeverBack,
    StaysUp,
    Absent,
    Silent,
    WrongAccount,
    RefusesFirstChunk,
    NoFile
};

QString failLine(int i) { return QStringLiteral("index:%1 Fail ping count:%2 ").arg(kIndex).arg(i); }

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// When the job has its result at the latest, from its start and without the margin: the pauses, and
// each probe until the outcome with its whole connect wait.
int outcomeBoundMs(Camera camera, const UpgradeTiming& t) {
    const int probeMs = t.probeWaitMs + t.probePauseMs;
    const int firstProbe = t.startPauseMs + t.rebootWaitMs;
    switch (camera) {
        case NeverBack:
        case SilentNeverBack:
            return firstProbe + t.probes * probeMs;
        case Rebooting:
            return firstProbe + kDownAfterWaitMs + probeMs;
        case SilentRebooting:
            return firstProbe + (kSilentProbes + 1) * probeMs;
        case StaysUp:
            return firstProbe + probeMs;
        case Silent:
            return t.startPauseMs + kConnectWaitMs;
        default:
            return t.startPauseMs;
    }
}

}  // namespace

class UpgradeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { log.reset(new JobLog); }
    void cleanupTestCase() { log.reset(); }
    void upgrade_data();
    void upgrade();
    void probeOfASilentCameraUsesItsConnectWait();

private:
    std::unique_ptr<JobLog> log;
};

void UpgradeTest::upgrade_data() {
    QTest::addColumn<int>("camera");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("realWaits");  // the job's own pauses instead of the shortened ones
    QTest::newRow("back after a reboot") << int(Rebooting) << int(FinishSuccess) << false;
    QTest::newRow("never back") << int(NeverBack) << int(FinishRebootFailed) << false;
    QTest::newRow("silent for a few probes") << int(SilentRebooting) << int(FinishSuccess) << false;
    QTest::newRow("silent, never back") << int(SilentNeverBack) << int(FinishRebootFailed) << false;
    QTest::newRow("still up at the first probe") << int(StaysUp) << int(FinishSuccess) << false;
    QTest::newRow("still up, real waits") << int(StaysUp) << int(FinishSuccess) << true;
    QTest::newRow("refused connection") << int(Absent) << int(FinishFailed) << false;
    QTest::newRow("no answer to the connection") << int(Silent) << int(FinishFailed) << false;
    QTest::newRow("wrong account") << int(WrongAccount) << int(FinishFailed) << false;
    QTest::newRow("first chunk rejected") << int(RefusesFirstChunk) << int(FinishFailed) << false;
    QTest::newRow("no file") << int(NoFile) << int(FinishFailed) << false;
}

void UpgradeTest::upgrade() {
    QFETCH(int, camera);
    QFETCH(int, state);
    QFETCH(bool, realWaits);
    sim::SimFirmwareFile firmware(kTwoChunks, "cam fw.bin");
    QVERIFY(firmware.ok());
    sim::SimCamera sim(sim::cameraAddress(0));
    sim.setAccount("admin", camera == WrongAccount ? "other" : "pw1234");
    sim::SimUploadReceiver upload(sim);
    // The camera is down for longer than the wait after the upload, so the first probes fail.
    const UpgradeTiming shortTiming = shortUpgradeTiming();
    if (camera == Rebooting) upload.setRebootAfterUpload(shortTiming.rebootWaitMs + kDownAfterWaitMs);
    if (camera == NeverBack) upload.setRebootAfterUpload(kNeverBackMs);
    // A rebooting camera answers no connection attempt: every probe uses its whole connect wait.
    const int probeMs = shortTiming.probeWaitMs + shortTiming.probePauseMs;
    if (camera == SilentRebooting)
        upload.setRebootAfterUpload(shortTiming.rebootWaitMs + kSilentProbes * probeMs, true);
    if (camera == SilentNeverBack) upload.setRebootAfterUpload(kNeverBackMs, true);
    if (camera == RefusesFirstChunk) upload.setFirstAnswer(sim::SimUploadReceiver::Answer::Refuse);
    if (camera == Silent) sim.setSilent(true);
    if (camera != Absent) QVERIFY(sim.start());

    JobLog::clear();
    const QString path = camera == NoFile ? QString() : QString::fromStdString(firmware.path());
    const UpgradeTiming timing = realWaits ? UpgradeTiming() : shortUpgradeTiming();
    UpgradeThread job(QString::fromStdString(sim.address()), path, testAccount(), timing);
    job.setIndex(kIndex);
    JobLog::watch(job);
    // A camera that is gone makes every step fail at once.
    EndsBeforeLeaving ends(job, [&] { sim.stop(); });
    const Clock::time_point started = Clock::now();
    const int limitMs = outcomeBoundMs(Camera(camera), timing) + kMarginMs;
    QVERIFY2(startAndWait(job, limitMs), qPrintable(QStringLiteral("no result within %1 ms").arg(limitMs)));
    const Ms took = std::chrono::duration_cast<Ms>(Clock::now() - started);

    QVERIFY(JobLog::reportedOnce(kIndex, state));
    QVERIFY(JobLog::refusedBefore(kIndex, state, camera == WrongAccount));
    const QStringList lines = JobLog::lines();
    QCOMPARE(lines.first(), QString("index:5  enter update"));
    const bool uploaded = state != FinishFailed;
    QCOMPARE(lines.contains("index:5  update finish"), uploaded);
    QCOMPARE(lines.contains("index:5  start to check reboot"), uploaded);
    if (uploaded) QCOMPARE(upload.snapshot().file, firmware.bytes());
    // The start pause comes before the connection, the reboot wait between the upload and the first probe.
    const Ms startPause(realWaits ? kRealStartPauseMs : timing.startPauseMs);
    const Ms rebootWait(realWaits ? kRealRebootWaitMs : timing.rebootWaitMs);
    if (camera != Absent && camera != Silent)
        QVERIFY(sim.snapshot().connections.front().opened - started >= startPause);
    if (state == FinishSuccess) {
        // The camera may take the connection after the probe saw it.
        QTRY_VERIFY(!sim.snapshot().webConnections.empty());
        QVERIFY(sim.snapshot().webConnections.front() - upload.snapshot().lastChunkArrived >= rebootWait);
    } else {
        QVERIFY(sim.snapshot().webConnections.empty());
    }
    int failed = 0;
    while (lines.contains(failLine(failed))) ++failed;
    QCOMPARE(JobLog::count("index:5 reboot success"), state == FinishSuccess ? 1 : 0);
    switch (camera) {
        case Rebooting:
            QVERIFY(failed > 0 && failed < 30);
            QVERIFY(lines.indexOf(failLine(failed - 1)) < lines.indexOf("index:5 reboot success"));
            break;
        case SilentRebooting:
            QVERIFY2(failed >= kSilentProbes - 1 && failed < 30, qPrintable(QString::number(failed)));
            QVERIFY(lines.indexOf(failLine(failed - 1)) < lines.indexOf("index:5 reboot success"));
            break;
        case NeverBack:
            QCOMPARE(failed, 30);
            break;
        case Silent:
            QVERIFY2(took >= Ms(outcomeBoundMs(Camera(camera), timing)),
                     qPrintable(QStringLiteral("gave up after %1 ms").arg(took.count())));
            break;
        case SilentNeverBack:
            QCOMPARE(failed, 30);
            // Each probe waited its own connect wait, no other; the wait above bounds it from above.
            QVERIFY2(took >= Ms(outcomeBoundMs(Camera(camera), timing)),
                     qPrintable(QStringLiteral("reported after %1 ms").arg(took.count())));
            break;
        default:
            QCOMPARE(failed, 0);
    }
    QCOMPARE(lines.filter("Fail ping count").size(), failed);
    if (camera == WrongAccount || camera == Absent || camera == Silent) QCOMPARE(upload.snapshot().uploadsStarted, 0);
    QTRY_COMPARE(sim.snapshot().openLinks, 0);  // the session was closed
    sim.stop();
}

void UpgradeTest::probeOfASilentCameraUsesItsConnectWait() {
    sim::SimCamera sim(sim::cameraAddress(0));
    sim.setSilent(true);
    QVERIFY(sim.start());
    const QString ip = QString::fromStdString(sim.address());
    // On a thread of its own, so that a probe waiting too long fails the case in time.
    std::atomic<bool> answered{true};
    std::atomic<qint64> took{-1};
    std::unique_ptr<QThread> probe(QThread::create([&] {
        DevicePing ping(ip);
        const Clock::time_point started = Clock::now();
        answered = ping.pingIP(ip);
        took = std::chrono::duration_cast<Ms>(Clock::now() - started).count();
    }));
    EndsBeforeLeaving ends(*probe, [&] { sim.stop(); });  // the next attempt is refused
    const int limitMs = DevicePing::kConnectWaitMs + 3000;
    QVERIFY2(startAndWait(*probe, limitMs), qPrintable(QStringLiteral("still probing after %1 ms").arg(limitMs)));
    QVERIFY(!answered);
    QVERIFY2(took >= DevicePing::kConnectWaitMs, qPrintable(QStringLiteral("gave up after %1 ms").arg(took)));
    QCOMPARE(DevicePing::kConnectWaitMs, 800);
}

SCOUTLINE_QTEST_NET_MAIN(UpgradeTest)
#include "upgrade_test.moc"
