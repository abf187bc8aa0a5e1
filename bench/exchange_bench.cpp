// Exchanges per second of SendAndRecvProtocolPacket against simulated cameras.
#include <camwire/ProtocolControl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "BenchNetwork.h"
#include "SimCamera.h"
#include "SimNetwork.h"

namespace {

constexpr int kSeconds = 2;

// Runs exchanges on one session until the deadline; returns their count.
long exchangeUntil(const std::string& address, std::chrono::steady_clock::time_point deadline) {
    ProtocolControl session;
    if (session.ConnectRemoteServer(address.c_str(), 6087) != 0) return -1;
    if (session.LoginRemoteServer("admin", "sim1234") != 0) return -1;
    char data[112];
    long count = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (session.SendAndRecvProtocolPacket(CmdGetDeviceInfo, nullptr, 0, data, 112) <= 0) {
            count = -1;
            break;
        }
        ++count;
    }
    session.CleanConnect();
    return count;
}

void run(int sessions, std::vector<std::unique_ptr<sim::SimCamera>>& cameras) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    std::vector<long> counts(sessions);
    std::vector<std::thread> threads;
    for (int i = 0; i < sessions; ++i)
        threads.emplace_back([&, i] { counts[i] = exchangeUntil(cameras[i % cameras.size()]->address(), deadline); });
    for (auto& t : threads) t.join();
    long total = 0;
    for (long c : counts) {
        if (c < 0) {
            std::printf("exchange_%d_sessions: failed\n", sessions);
            return;
        }
        total += c;
    }
    std::printf("exchanges_per_second_%d_sessions: %.0f exchanges/s\n", sessions, double(total) / kSeconds);
}

}  // namespace

int main() {
    if (!requirePrivateNetwork()) return 1;
    std::vector<std::unique_ptr<sim::SimCamera>> cameras;
    for (int i = 0; i < 64; ++i) {
        cameras.push_back(std::make_unique<sim::SimCamera>(sim::cameraAddress(i)));
        cameras.back()->setRecording(false);
        if (!cameras.back()->start()) return 1;
    }
    run(1, cameras);
    run(64, cameras);
    return 0;
}
