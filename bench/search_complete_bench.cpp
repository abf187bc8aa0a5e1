// Search completeness when every camera answers each request after a random wait of 0 to
// 500 ms of its own, as WS-Discovery allows: how many of 256 cameras each search lists exactly
// once, the two searches on their own and merged.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <cstdio>
#include <functional>

#include "BenchCameras.h"
#include "BenchListing.h"
#include "BenchNetwork.h"
#include "discovery/OnvifTool.h"
#include "discovery/QzSearch.h"
#include "discovery/SearchUtils.h"

namespace {

constexpr int kCameras = 256;
constexpr int kMaxDelayMs = 500;
const QString kLocalAddress = QStringLiteral("127.0.0.1");

void spreadAnswers(SearchCameras& cameras) {
    sim::DiscoveryOptions discovery;
    discovery.randomDelayMs = kMaxDelayMs;
    sim::TextSearchOptions textSearch;
    textSearch.randomDelayMs = kMaxDelayMs;
    for (auto& camera : cameras) {
        camera->discovery.setOptions(discovery);
        camera->textSearch.setOptions(textSearch);
    }
}

// Runs one search and prints its time and how many cameras it listed once; true when all.
bool report(const char* kind, const SearchCameras& cameras, const std::function<QStringList()>& search) {
    QElapsedTimer timer;
    timer.start();
    const QStringList found = search();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const int n = listedOnce(found, cameras);
    std::printf("search_random_delay_%s_time_%d_cameras: %.1f ms\n", kind, kCameras, ms);
    std::printf("search_random_delay_%s_listed_once_%d_cameras: %d cameras\n", kind, kCameras, n);
    std::fflush(stdout);
    return n == kCameras && found.size() == kCameras;
}

}  // namespace

int main(int argc, char** argv) {
    if (!requirePrivateNetwork()) return 1;
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("default.debug=false");
    SearchCameras cameras;
    if (!startSearchCameras(kCameras, "search_random_delay", &cameras)) return 1;
    spreadAnswers(cameras);
    std::printf("search_random_delay_max: %d ms\n", kMaxDelayMs);
    bool ok = report("onvif", cameras, [] {
        OnvifTool onvif(kLocalAddress);
        onvif.search();
        return onvif.resultList();
    });
    // One text search at a time: each binds the local port its answers come back to.
    ok = report("text", cameras,
                [] {
                    QzSearch text(kLocalAddress);
                    text.search();
                    return text.resultList();
                }) &&
         ok;
    ok = report("merged", cameras,
                [] {
                    SearchUtils utils;
                    utils.Search(kLocalAddress, 0);
                    return utils.resultList();
                }) &&
         ok;
    return ok ? 0 : 1;
}
