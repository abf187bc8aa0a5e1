// Wall time of a batch firmware upgrade against simulated cameras, reboot check included,
// with the product's pauses and probe schedule.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FinishState.h"
#include "SimCamera.h"
#include "SimFirmwareFile.h"
#include "BenchNetwork.h"
#include "SimUploadReceiver.h"
#include "UpgradeThread.h"

namespace {

constexpr size_t kImageBytes = 4 * 1024 * 1024;
constexpr int kDownMs = 2000;  // back before the first probe
const DeviceAccount kAccount{"admin", "bench123"};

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
                                      QString::fromStdString(firmware.path()), kAccount);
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
    sim::SimFirmwareFile firmware(kImageBytes);
    if (!firmware.ok()) return 1;
    double single = 0;
    for (int count : {1, 16, 64}) {
        const double seconds = upgradeBatch(count, firmware);
        if (seconds < 0) {
            std::printf("upgrade_batch_%d_cameras: failed\n", count);
            return 1;
        }
        if (count == 1) single = seconds;
        std::printf("upgrade_batch_%d_cameras: %.2f s\n", count, seconds);
        if (count > 1) std::printf("upgrade_batch_%d_vs_1_camera: %.3f x\n", count, seconds / single);
        std::fflush(stdout);
    }
    return 0;
}
