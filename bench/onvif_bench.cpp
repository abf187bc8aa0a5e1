// Time of onvif_discover_devices and of a whole OnvifSearch::search against N simulated ONVIF cameras;
// of the discovery also with every camera answering at the same moment.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchNetwork.h"
#include "SimOnvifCamera.h"
#include "core/Settings.h"
#include "onvif/OnvifClient.h"
#include "onvif/OnvifSearch.h"
#include "onvif/OnvifTrace.h"

namespace {

using Cameras = std::vector<std::unique_ptr<sim::SimOnvifCamera>>;

// Four probes with their pauses, then the receive time-out after the last reply.
constexpr int kFloorMs = 4 * 50 + 2000;
constexpr const char* kPassword = "onvif-sim";

// How the cameras answer a probe: short answers 1.5 ms apart, as real devices spread theirs (in
// tenths of a millisecond), or all at the same moment with answers of about 2 KB.
struct Answers {
    const char* row;  // between the figure's name and the count
    int spreadTenthsMs;
    bool fullSize;
};
constexpr Answers kSpread{"", 15, false};
constexpr Answers kAtOnce{"at_once_", 0, true};

void quiet(const char*) {}

double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

void answerAs(const Answers& answers, Cameras& cameras) {
    for (size_t i = 0; i < cameras.size(); ++i) {
        sim::OnvifDiscoveryOptions o;
        o.xaddrs = cameras[i]->device.serviceAddress();
        o.delayMs = int(i) * answers.spreadTenthsMs / 10;
        o.fullSize = answers.fullSize;
        cameras[i]->discovery.setOptions(o);
    }
}

bool startCameras(int count, Cameras* cameras) {
    for (int i = 0; i < count; ++i) {
        auto camera = std::make_unique<sim::SimOnvifCamera>(sim::cameraAddress(i));
        camera->camera.setRecording(false);
        if (!camera->start()) {
            std::printf("onvif_%d_cameras: failed to start camera %s\n", count, camera->camera.address().c_str());
            return false;
        }
        cameras->push_back(std::move(camera));
    }
    return true;
}

// Distinct service addresses among the first n records.
int distinct(const OnvifDeviceRecord* records, int n) {
    std::set<std::string> addresses;
    for (int i = 0; i < n; ++i) addresses.insert(records[i].serviceAddress);
    return int(addresses.size());
}

bool timeDiscovery(int count, const Answers& answers) {
    std::unique_ptr<OnvifDeviceRecord[]> records(new OnvifDeviceRecord[kOnvifMaxRecords]());
    int found = 0;
    const long long dropsBefore = sim::udpReceiveBufferErrors();
    QElapsedTimer timer;
    timer.start();
    onvif_discover_devices(&found, records.get(), "127.0.0.1");
    const double ms = msSince(timer);
    const long long drops = sim::udpReceiveBufferErrors() - dropsBefore;
    const int expected = count < kOnvifMaxRecords ? count : kOnvifMaxRecords;
    const char* row = answers.row;
    std::printf("onvif_discover_time_%s%d_cameras: %.1f ms\n", row, count, ms);
    std::printf("onvif_discover_over_floor_per_camera_%s%d_cameras: %.3f ms\n", row, count, (ms - kFloorMs) / count);
    std::printf("onvif_discover_found_%s%d_cameras: %d cameras\n", row, count, distinct(records.get(), found));
    std::printf("onvif_discover_receive_buffer_drops_%s%d_cameras: %lld datagrams\n", row, count, drops);
    return found == expected && distinct(records.get(), found) == expected;
}

bool timeSearch(int count, Settings& settings) {
    OnvifSearch search("127.0.0.1", settings);
    QElapsedTimer timer;
    timer.start();
    search.search();
    const double ms = msSince(timer);
    int complete = 0;
    for (const OnvifDeviceRecord& r : search.foundRecords()) complete += r.model[0] && r.dns[0] && r.subStreamUri[0];
    const int expected = count < kOnvifMaxRecords ? count : kOnvifMaxRecords;
    std::printf("onvif_search_time_%d_cameras: %.1f ms\n", count, ms);
    std::printf("onvif_search_over_floor_per_camera_%d_cameras: %.3f ms\n", count, (ms - kFloorMs) / count);
    std::printf("onvif_search_complete_%d_cameras: %d cameras\n", count, complete);
    return complete == expected && search.foundRecords().size() == expected;
}

}  // namespace

int main(int argc, char** argv) {
    if (!requirePrivateNetwork()) return 1;
    QCoreApplication app(argc, argv);
    onvif_set_trace_sink(quiet);
    QTemporaryDir dir;
    Settings settings(dir.filePath("scoutline.ini"), nullptr);
    QString error;
    settings.setPassword(Settings::OnvifPassword, kPassword, &error);
    std::printf("onvif_floor: %d ms\n", kFloorMs);
    std::fflush(stdout);
    bool ok = true;
    for (int count : {1, 16, 64, 256, 300}) {
        Cameras cameras;
        if (!startCameras(count, &cameras)) return 1;
        answerAs(kSpread, cameras);
        ok = timeDiscovery(count, kSpread) && ok;
        ok = timeSearch(count, settings) && ok;
        answerAs(kAtOnce, cameras);
        ok = timeDiscovery(count, kAtOnce) && ok;
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
