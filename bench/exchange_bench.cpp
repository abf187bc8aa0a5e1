// Exchanges per second of SendAndRecvProtocolPacket against simulated cameras. Every session
// connects and logs in first; only the exchanges are timed, from a common start by the clock.
#include <camwire/ProtocolControl.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "BenchNetwork.h"
#include "SimCamera.h"
#include "SimNetwork.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRunTime = std::chrono::seconds(2);

// Holds every session until all are logged in, then lets them go at one instant.
class StartGate {
public:
    explicit StartGate(int sessions) : m_waiting(sessions) {}

    // Called once by every session, ready or not; returns the common start.
    Clock::time_point arrive() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (--m_waiting == 0) {
            m_start = Clock::now();
            m_open.notify_all();
        }
        m_open.wait(lock, [this] { return m_waiting == 0; });
        return m_start;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_open;
    int m_waiting;
    Clock::time_point m_start;
};

// What one session did inside the timed window; exchanges -1 when it failed.
struct SessionRun {
    long exchanges = 0;
    Clock::time_point start;
    Clock::time_point end;  // after the last exchange
};

SessionRun exchangeOn(const std::string& address, StartGate& gate) {
    ProtocolControl session;
    const bool ready = session.ConnectRemoteServer(address.c_str(), camwire::kDevicePort) == 0 &&
                       session.LoginRemoteServer("admin", "sim1234") == 0;
    SessionRun result;
    result.start = gate.arrive();
    result.exchanges = ready ? 0 : -1;
    char data[camwire::devinfo::size];
    while (ready && Clock::now() < result.start + kRunTime) {
        if (session.SendAndRecvProtocolPacket(CmdGetDeviceInfo, nullptr, 0, data, sizeof data) <= 0) {
            result.exchanges = -1;
            break;
        }
        ++result.exchanges;
    }
    result.end = Clock::now();
    session.CleanConnect();
    return result;
}

// False when a session failed.
bool run(int sessions, std::vector<std::unique_ptr<sim::SimCamera>>& cameras) {
    StartGate gate(sessions);
    std::vector<SessionRun> runs(sessions);
    std::vector<std::thread> threads;
    for (int i = 0; i < sessions; ++i)
        threads.emplace_back([&, i] { runs[i] = exchangeOn(cameras[i % cameras.size()]->address(), gate); });
    for (auto& t : threads) t.join();
    long total = 0;
    Clock::time_point end = runs.front().start;
    for (const SessionRun& r : runs) {
        if (r.exchanges < 0) {
            std::printf("exchange_%d_sessions: failed\n", sessions);
            return false;
        }
        total += r.exchanges;
        if (r.end > end) end = r.end;
    }
    const double seconds = std::chrono::duration<double>(end - runs.front().start).count();
    std::printf("exchanges_%d_sessions: %ld exchanges\n", sessions, total);
    std::printf("exchange_window_%d_sessions: %.3f s\n", sessions, seconds);
    std::printf("exchanges_per_second_%d_sessions: %.0f exchanges/s\n", sessions, double(total) / seconds);
    std::fflush(stdout);
    return true;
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
    const bool ok = run(1, cameras);
    return run(64, cameras) && ok ? 0 : 1;
}
