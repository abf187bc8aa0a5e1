// Wall time of a batch firmware upgrade against simulated cameras, reboot check included,
// with the product's pauses and probe schedule, beside the time the pauses alone take.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchNetwork.h"
#include "SimCamera.h"
#include "SimFirmwareFile.h"
#include "SimUploadReceiver.h"
#include "UploadFloor.h"
#include "jobs/FinishState.h"
#include "jobs/UpgradeThread.h"
#include "jobs/UpgradeTiming.h"

namespace {

constexpr int kMegabyte = 1024 * 1024;
constexpr UpgradeTiming kTiming{};
constexpr int kDownMs = 2000;
static_assert(kDownMs < kTiming.rebootWaitMs, "the first probe finds the camera back");
const DeviceAccount kAccount{"admin", "bench123"};

// What every job must spend: its start pause, the pauses of the upload and the reboot wait
// (the first probe succeeds).
double floorSeconds(size_t imageBytes) {
    return (kTiming.startPauseMs + uploadFloorMs(imageBytes) + kTiming.rebootWaitMs) / 1000.0;
}

// Seconds until every job of the batch has reported; negative when one did not succeed.
double upgradeBatch(int cameraCount, const sim::SimFirmwareFile& firmware) {
    std::vector<std::unique_ptr<sim::SimCamera>> cameras;
    std::vector<std::unique_ptr<sim::SimUploadReceiver>> uploads;
    for (int i = 0; i < cameraCount; ++i) {
        cameras.push_back(std::make_unique<sim::SimCamera>(sim::cameraAddress(i)));
        cameras.back()->setAccount(kAccount.user.toStdString(), kAccount.password.toStdString());
        cameras.back()->setRecording(false);
        uploads.push_back(std::make_unique<sim::SimUploadReceiver>(*cameras.back()));
        uploads.back()->setKeepData(false);
        uploads.back()->setRebootAfterUpload(kDownMs);
        if (!cameras.back()->start()) return -1;
    }
    QEventLoop loop;
    int pending = cameraCount;
    bool allSucceeded = true;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < cameraCount; ++i) {
        auto* job = new UpgradeThread(QString::fromStdString(cameras[i]->address()),
                                      QString::fromStdString(firmware.path()), kAccount, kTiming);
        job->setIndex(i);
        QObject::connect(job, &DeviceJob::updateFinishByIndex, &loop, [&](int, int state) {
            allSucceeded = allSucceeded && state == FinishSuccess;
            if (--pending == 0) loop.quit();
        });
        QObject::connect(job, &QThread::finished, job, &QObject::deleteLater);
        job->start();
    }
    loop.exec();
    const double seconds = timer.elapsed() / 1000.0;
    QCoreApplication::processEvents();  // let the finished jobs go
    return allSucceeded ? seconds : -1;
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
    if (!requirePrivateNetwork()) return 1;
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    for (int megabytes : {1, 16}) {
        const size_t imageBytes = size_t(megabytes) * kMegabyte;
        sim::SimFirmwareFile firmware(imageBytes);
        if (!firmware.ok()) return 1;
        const double floor = floorSeconds(imageBytes);
        std::printf("upgrade_floor_%dMB: %.2f s\n", megabytes, floor);
        double single = 0;
        for (int count : {1, 16, 64}) {
            const double seconds = upgradeBatch(count, firmware);
            if (seconds < 0) {
                std::printf("upgrade_batch_%dMB_%d_cameras: failed\n", megabytes, count);
                return 1;
            }
            if (count == 1) single = seconds;
            std::printf("upgrade_batch_%dMB_%d_cameras: %.2f s\n", megabytes, count, seconds);
            std::printf("upgrade_over_floor_%dMB_%d_cameras: %.2f s\n", megabytes, count, seconds - floor);
            if (count > 1)
                std::printf("upgrade_batch_%dMB_%d_vs_1_camera: %.3f x\n", megabytes, count, seconds / single);
            std::fflush(stdout);
        }
    }
    return 0;
}
