// Time of one SearchUtils::Search against N simulated cameras that answer both searches.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DeviceText.h"
#include "QuietWindow.h"
#include "BenchCameras.h"
#include "BenchNetwork.h"
#include "SearchUtils.h"

namespace {

// No search ends before both quiet windows have passed.
constexpr int kFloorMs = 2 * QuietWindow::kQuietMs;

// How many of the cameras the list names, each counted once.
int listed(const QStringList& found, const SearchCameras& cameras) {
    std::set<std::string> addresses;
    for (const QString& text : found) addresses.insert(valueOf(text, "IP=").toString().toStdString());
    int n = 0;
    for (const auto& camera : cameras) n += int(addresses.count(camera->camera.address()));
    return n;
}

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
        const int n = listed(found, cameras);
        std::printf("search_time_%s%d_cameras: %.1f ms\n", kind, count, ms);
        std::printf("search_over_floor_per_camera_%s%d_cameras: %.3f ms\n", kind, count, (ms - kFloorMs) / count);
        std::printf("search_listed_%s%d_cameras: %d cameras\n", kind, count, n);
        std::fflush(stdout);
        complete = complete && n == count && found.size() == count;
    }
    return complete;
}

}  // namespace

int main(int argc, char** argv) {
    if (!requirePrivateNetwork()) return 1;
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("scoutline.discovery.debug=false");
    std::printf("search_floor: %d ms\n", kFloorMs);
    bool ok = true;
    for (int count : {1, 16, 64, 256}) ok = run(count) && ok;
    return ok ? 0 : 1;
}
