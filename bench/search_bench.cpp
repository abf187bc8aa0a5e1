// Time of one SearchUtils::Search against N simulated cameras that answer both searches.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <cstdio>

#include "BenchCameras.h"
#include "BenchListing.h"
#include "BenchNetwork.h"
#include "discovery/QuietWindow.h"
#include "discovery/SearchUtils.h"

namespace {

// A search spends its two quiet windows, and each window sees its last answer only at the next
// poll, up to one step late. A search whose answers all came before its first polls ends up to
// that granularity below the floor, so the time over it can be slightly negative.
constexpr int kWindowsMs = 2 * QuietWindow::kQuietMs;
constexpr int kGranularityMs = 2 * QuietWindow::kPollStepMs;
constexpr int kFloorMs = kWindowsMs + kGranularityMs;

// Starts count cameras and times two searches, the first making the search objects and the
// second reusing them as the window's next search does. False when a camera was not listed
// exactly once.
bool run(int count) {
    SearchCameras cameras;
    if (!startSearchCameras(count, "search", &cameras)) return false;
    SearchUtils utils;
    bool complete = true;
    for (const char* kind : {"", "repeat_"}) {
        QElapsedTimer timer;
        timer.start();
        utils.Search("127.0.0.1", 0);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const QStringList found = utils.resultList();
        const int n = listedOnce(found, cameras);
        std::printf("search_time_%s%d_cameras: %.1f ms\n", kind, count, ms);
        std::printf("search_over_floor_%s%d_cameras: %.1f ms\n", kind, count, ms - kFloorMs);
        std::printf("search_over_floor_per_camera_%s%d_cameras: %.3f ms\n", kind, count, (ms - kFloorMs) / count);
        std::printf("search_listed_once_%s%d_cameras: %d cameras\n", kind, count, n);
        std::fflush(stdout);
        complete = complete && n == count && found.size() == count;
    }
    return complete;
}

}  // namespace

int main(int argc, char** argv) {
    if (!requirePrivateNetwork()) return 1;
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("default.debug=false");
    std::printf("search_quiet_windows: %d ms\n", kWindowsMs);
    std::printf("search_poll_granularity: %d ms\n", kGranularityMs);
    std::printf("search_floor: %d ms\n", kFloorMs);
    bool ok = true;
    for (int count : {1, 16, 64, 256}) ok = run(count) && ok;
    return ok ? 0 : 1;
}
