// Firmware upload time of a 10 MB file to 1, 16 and 64 simulated cameras at once,
// one session and thread per camera, next to the protocol's floor (one 30 ms pause per chunk).
#include <camwire/ProtocolControl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "BenchNetwork.h"
#include "SimCamera.h"
#include "SimFirmwareFile.h"
#include "SimNetwork.h"
#include "SimUploadReceiver.h"
#include "UploadFloor.h"

namespace {

constexpr size_t kFileSize = 10 * 1024 * 1024;

struct Camera {
    explicit Camera(int index) : sim(sim::cameraAddress(index)), upload(sim) {
        sim.setRecording(false);
        upload.setKeepData(false);
    }
    sim::SimCamera sim;
    sim::SimUploadReceiver upload;
};

// Milliseconds of one upload on its own session; -1 when it failed.
double uploadTo(const std::string& address, const std::string& path) {
    ProtocolControl session;
    double ms = -1;
    if (session.ConnectRemoteServer(address.c_str(), 6087) == 0 && session.LoginRemoteServer("admin", "sim1234") == 0) {
        auto start = std::chrono::steady_clock::now();
        if (session.UpdateSystem(path.c_str()) == 0)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    session.CleanConnect();
    return ms;
}

// The slowest upload of all cameras at once; -1 when one failed or a file arrived incomplete.
double run(std::vector<std::unique_ptr<Camera>>& cameras, int count, const sim::SimFirmwareFile& file) {
    std::vector<double> times(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] { times[i] = uploadTo(cameras[i]->sim.address(), file.path()); });
    for (auto& t : threads) t.join();
    double slowest = 0;
    for (int i = 0; i < count; ++i) {
        const auto upload = cameras[i]->upload.snapshot();
        if (times[i] < 0 || upload.fileSize != kFileSize || !upload.errors.empty()) return -1;
        slowest = times[i] > slowest ? times[i] : slowest;
    }
    return slowest;
}

}  // namespace

int main() {
    if (!requirePrivateNetwork()) return 1;
    sim::SimFirmwareFile file(kFileSize, "bench.bin");
    if (!file.ok()) return 1;
    std::vector<std::unique_ptr<Camera>> cameras;
    for (int i = 0; i < 64; ++i) {
        cameras.push_back(std::make_unique<Camera>(i));
        if (!cameras.back()->sim.start()) return 1;
    }
    const double floor = uploadFloorMs(kFileSize);
    std::printf("upload_chunks_10MB: %zu chunks\n", chunksOf(kFileSize));
    std::printf("upload_floor_10MB: %.0f ms\n", floor);
    double single = 0;
    for (int count : {1, 16, 64}) {
        const double ms = run(cameras, count, file);
        if (ms < 0) {
            std::printf("upload_10MB_%d_cameras: failed\n", count);
            return 1;
        }
        if (count == 1) single = ms;
        std::printf("upload_10MB_%d_cameras: %.0f ms\n", count, ms);
        std::printf("upload_10MB_%d_cameras_over_floor: %.1f %%\n", count, 100.0 * (ms - floor) / floor);
        if (count > 1) std::printf("upload_10MB_%d_cameras_over_one: %.1f %%\n", count, 100.0 * (ms - single) / single);
        std::fflush(stdout);
    }
    return 0;
}
