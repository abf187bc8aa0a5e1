// A batch firmware upgrade started from the main window: rows checked, Start pressed, every result box
// answered at once. Prints the batch time against one camera's and the longest stall of the GUI thread
// (the longest gap between two ticks of a 10 ms timer), before the first result and while the stacked
// result boxes open and close. For the longest stall of the result boxes also the GUI thread's own CPU
// time in it, the boxes opened in it and its time by step (BoxSteps.h), the dominant step first; and
// the box steps' time per box over the whole batch. Product pauses and probes.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "BenchNetwork.h"
#include "BoxSteps.h"
#include "SimCamera.h"
#include "SimFirmwareFile.h"
#include "SimNetwork.h"
#include "SimUploadReceiver.h"
#include "TimedApplication.h"
#include "WindowDriver.h"

namespace {

constexpr size_t kImageBytes = 1024 * 1024;
constexpr int kDownMs = 2000;  // back before the first probe
constexpr int kTickMs = 10;

struct BatchFigures {
    double seconds = -1;       // negative when a job did not succeed
    qint64 runningGapMs = 0;   // before the first result box
    qint64 boxesGapMs = 0;     // while the result boxes open and close
    double boxesGapCpuMs = 0;  // the GUI thread's CPU time in that gap
    int boxesGapOpened = 0;    // result boxes opened in it
    BoxSteps::Times boxesGapSteps{};
    BoxSteps::Times perBoxSteps{};
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

BatchFigures upgradeFromWindow(int cameraCount, const sim::SimFirmwareFile& firmware, TimedApplication& app) {
    std::vector<std::unique_ptr<sim::SimCamera>> cameras;
    std::vector<std::unique_ptr<sim::SimUploadReceiver>> uploads;
    QStringList ips;
    for (int i = 0; i < cameraCount; ++i) {
        cameras.push_back(std::make_unique<sim::SimCamera>(sim::cameraAddress(i)));
        cameras.back()->setAccount(testAccount().user.toStdString(), testAccount().password.toStdString());
        cameras.back()->setRecording(false);
        uploads.push_back(std::make_unique<sim::SimUploadReceiver>(*cameras.back()));
        uploads.back()->setKeepData(false);
        uploads.back()->setRebootAfterUpload(kDownMs);
        if (!cameras.back()->start()) return {};
        ips << QString::fromStdString(cameras.back()->address());
    }
    WindowDriver driver{UpgradeTiming()};
    driver.showDevices(ips);
    driver.checkAll();
    driver.choose("updateButton", QString::fromStdString(firmware.path()));

    BatchFigures figures;
    BoxSteps steps(&driver.window());
    app.setSteps(&steps);
    const int dialogsBefore = driver.answerer().answered();
    QEventLoop loop;
    QElapsedTimer batch, tick;
    double tickCpuMs = threadCpuMs();
    int tickCalls = 0;
    BoxSteps::Times tickSteps{};
    QTimer ticks;
    ticks.setInterval(kTickMs);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 gap = tick.restart();
        const double cpuMs = threadCpuMs();
        const int calls = steps.calls();
        const BoxSteps::Times stepMs = steps.times();
        const bool boxesBegun = QApplication::activeModalWidget() || driver.answerer().answered() > dialogsBefore;
        if (boxesBegun && gap > figures.boxesGapMs) {
            figures.boxesGapCpuMs = cpuMs - tickCpuMs;
            figures.boxesGapOpened = calls - tickCalls;
            for (int step = 0; step < BoxSteps::StepCount; ++step)
                figures.boxesGapSteps[step] = stepMs[step] - tickSteps[step];
        }
        tickCpuMs = cpuMs;
        tickCalls = calls;
        tickSteps = stepMs;
        qint64& longest = boxesBegun ? figures.boxesGapMs : figures.runningGapMs;
        longest = std::max(longest, gap);
        if (!driver.content()->isEnabled()) return;
        figures.seconds = batch.elapsed() / 1000.0;
        ticks.stop();
        loop.quit();
    });
    batch.start();
    tick.start();
    ticks.start();
    driver.click("update_action");
    loop.exec();
    app.setSteps(nullptr);
    const BoxSteps::Times total = steps.times();
    for (int step = BoxSteps::Construct; step <= BoxSteps::Expose; ++step)
        figures.perBoxSteps[step] = total[step] / std::max(1, steps.calls());
    for (const auto& upload : uploads) {
        if (upload->snapshot().uploadsCompleted != 1) figures.seconds = -1;
    }
    if (driver.text("successNum") != QString::number(cameraCount)) figures.seconds = -1;
    return figures;
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
    if (!requirePrivateNetwork()) return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    prepareWindowEnvironment(config);
    TimedApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    sim::SimFirmwareFile firmware(kImageBytes);
    if (!firmware.ok()) return 1;
    double single = 0;
    for (int count : {1, 64}) {
        const BatchFigures figures = upgradeFromWindow(count, firmware, app);
        if (figures.seconds < 0) {
            std::printf("batch_window_%d_cameras: failed\n", count);
            return 1;
        }
        if (count == 1) single = figures.seconds;
        std::printf("batch_window_%d_cameras: %.2f s\n", count, figures.seconds);
        if (count > 1) std::printf("batch_window_%d_vs_1_camera: %.3f x\n", count, figures.seconds / single);
        std::printf("batch_window_%d_cameras_longest_gui_stall_jobs_running: %lld ms\n", count,
                    static_cast<long long>(figures.runningGapMs));
        std::printf("batch_window_%d_cameras_longest_gui_stall_result_boxes: %lld ms\n", count,
                    static_cast<long long>(figures.boxesGapMs));
        std::printf("batch_window_%d_cameras_longest_gui_stall_result_boxes_gui_cpu: %.1f ms\n", count,
                    figures.boxesGapCpuMs);
        std::printf("batch_window_%d_cameras_longest_gui_stall_result_boxes_opened: %d boxes\n", count,
                    figures.boxesGapOpened);
        const QByteArray prefix = QStringLiteral("batch_window_%1_cameras").arg(count).toLatin1();
        const int dominant = BoxSteps::dominant(figures.boxesGapSteps);
        std::printf("%s_longest_gui_stall_result_boxes_dominant_step_%s: %.2f ms\n", prefix.constData(),
                    BoxSteps::name(dominant), figures.boxesGapSteps[dominant]);
        BoxSteps::print(prefix + "_longest_gui_stall_result_boxes", figures.boxesGapSteps);
        BoxSteps::print(prefix + "_per_box", figures.perBoxSteps, BoxSteps::Construct, BoxSteps::Expose);
        std::fflush(stdout);
    }
    return 0;
}
