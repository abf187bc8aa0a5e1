#include <QMap>
#include <QPointer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "JobLog.h"
#include "QtNetworkMain.h"
#include "ShortTiming.h"
#include "SimCamera.h"
#include "SimFirmwareFile.h"
#include "SimNetwork.h"
#include "SimUploadReceiver.h"
#include "jobs/FinishState.h"
#include "jobs/ImportParams.h"
#include "jobs/UpgradeThread.h"

namespace {

constexpr int kCameras = 4;
constexpr int kDownMs = 400;

using Connection = sim::SimCamera::Connection;

// The first session each camera saw.
std::vector<Connection> firstSessions(const std::vector<std::unique_ptr<sim::SimCamera>>& cameras,
                                      std::initializer_list<int> which) {
    std::vector<Connection> sessions;
    for (int i : which) {
        const auto all = cameras[size_t(i)]->snapshot().connections;
        if (!all.empty()) sessions.push_back(all.front());
    }
    return sessions;
}

// Holds each caller until count callers have come, or at most maxMs: cameras that answer their last
// chunk only once every upload has reached it, so that jobs running at once overlap on any machine,
// while jobs run one after another still do not.
class Meeting {
public:
    Meeting(int count, int maxMs) : m_count(count), m_maxMs(maxMs) {}
    void arriveAndWait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_arrived;
        m_all.notify_all();
        m_all.wait_for(lock, std::chrono::milliseconds(m_maxMs), [this] { return m_arrived >= m_count; });
    }

private:
    const int m_count;
    const int m_maxMs;
    std::mutex m_mutex;
    std::condition_variable m_all;
    int m_arrived = 0;
};

}  // namespace

// Upgrade and import jobs of one batch each, all running at once, reported back as the window gets them.
class BatchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { log.reset(new JobLog); }
    void cleanupTestCase() { log.reset(); }
    void jobsRunInParallelAndReportTheirRows();

private:
    void start(DeviceJob* job, int row);

    std::unique_ptr<JobLog> log;
    QMap<int, QList<int>> results;
    std::vector<QPointer<DeviceJob>> jobs;
};

void BatchTest::start(DeviceJob* job, int row) {
    job->setIndex(row);
    connect(job, &DeviceJob::updateFinishByIndex, this, [this](int index, int state) { results[index] << state; });
    connect(job, &QThread::finished, job, &QObject::deleteLater);
    jobs.emplace_back(job);
    job->start();
}

void BatchTest::jobsRunInParallelAndReportTheirRows() {
    sim::SimFirmwareFile firmware(3 * 39936 + 7);
    QVERIFY(firmware.ok());
    auto meeting = std::make_shared<Meeting>(3, 10000);
    std::vector<std::unique_ptr<sim::SimCamera>> cameras;
    std::vector<std::unique_ptr<sim::SimUploadReceiver>> uploads;
    for (int i = 0; i < 2 * kCameras; ++i) {
        cameras.push_back(std::make_unique<sim::SimCamera>(sim::cameraAddress(i)));
        cameras.back()->setAccount("admin", i == 2 ? "other" : "pw1234");
        if (i < kCameras) {
            uploads.push_back(std::make_unique<sim::SimUploadReceiver>(*cameras.back()));
            uploads.back()->setRebootAfterUpload(kDownMs);
            uploads.back()->setBeforeLastAnswer([meeting] { meeting->arriveAndWait(); });
        }
        if (i == kCameras + 1) cameras.back()->setStatus(0x75, 0);
        QVERIFY(cameras.back()->start());
    }
    // Rows 0-3 upgrade cameras 0-3, rows 10-13 import into cameras 4-7; the rows are not the cameras'.
    for (int i = 0; i < kCameras; ++i) {
        const QString upgradeIp = QString::fromStdString(cameras[i]->address());
        const QString importIp = QString::fromStdString(cameras[kCameras + i]->address());
        start(
            new UpgradeThread(upgradeIp, QString::fromStdString(firmware.path()), testAccount(), shortUpgradeTiming()),
            i);
        start(new ImportParams(importIp, QString("row=%1").arg(10 + i), testAccount(), kShortStartMs), 10 + i);
    }

    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2 * kCameras, 60000);
    const QMap<int, QList<int>> expected{
        {0, {FinishSuccess}},  {1, {FinishSuccess}}, {2, {FinishFailed}},   {3, {FinishSuccess}},
        {10, {FinishSuccess}}, {11, {FinishFailed}}, {12, {FinishSuccess}}, {13, {FinishSuccess}},
    };
    QCOMPARE(results, expected);
    for (int i : {0, 1, 3}) QCOMPARE(uploads[i]->snapshot().file, firmware.bytes());
    QCOMPARE(uploads[2]->snapshot().uploadsStarted, 0);
    QCOMPARE(cameras[kCameras]->snapshot().importedText, std::string("row=10"));
    QCOMPARE(cameras[kCameras + 3]->snapshot().importedText, std::string("row=13"));

    // The jobs ran at once: the sessions of the three uploads were all open at one moment.
    const auto uploading = firstSessions(cameras, {0, 1, 3});
    QCOMPARE(uploading.size(), size_t(3));
    auto latestOpen = uploading[0].opened;
    auto earliestClose = uploading[0].closed;
    for (const auto& s : uploading) {
        latestOpen = std::max(latestOpen, s.opened);
        earliestClose = std::min(earliestClose, s.closed);
    }
    QVERIFY(latestOpen < earliestClose);
    for (const auto& job : jobs) QTRY_VERIFY(job.isNull());  // each deleted itself after its thread ended
    QTest::qWait(300);
    QCOMPARE(results, expected);  // nothing reported twice
}

SCOUTLINE_QTEST_NET_MAIN(BatchTest)
#include "batch_test.moc"
