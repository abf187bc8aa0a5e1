// Cost of idle sessions: 256 logged-in camwire sessions left alone for 30 s, their keep-alive
// threads the only work. The cameras run in a child process, so that the CPU time measured is the
// sessions' own. For scale, the same number of bare threads that only wake at the keep-alive
// period is measured first: what this machine charges for the wake-ups alone.
#include <camwire/ProtocolControl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchNetwork.h"
#include "SimCamera.h"
#include "SimNetwork.h"

namespace {

constexpr int kSessions = 256;
constexpr auto kIdle = std::chrono::seconds(30);
constexpr auto kKeepAlivePeriod = std::chrono::seconds(5);  // the library's wait between two keep-alives
constexpr double kTargetPercent = 1.0;                      // of one core

using Cameras = std::vector<std::unique_ptr<sim::SimCamera>>;

// One end of a pipe between the two processes; every message is one byte.
bool sendByte(int fd, char byte) { return ::write(fd, &byte, 1) == 1; }
bool receiveByte(int fd, char* byte) { return ::read(fd, byte, 1) == 1; }

int keepAlivesAnswered(const Cameras& cameras) {
    int n = 0;
    for (const auto& camera : cameras) n += camera->snapshot().countReceived(CmdKeepAlive);
    return n;
}

// The child: starts the cameras, reports whether they run ('1' or '0'), then counts the
// keep-alives they answer between the parent's start and end bytes.
int serveCameras(int toParent, int fromParent) {
    bool started = true;
    Cameras cameras;
    for (int i = 0; i < kSessions && started; ++i) {
        cameras.push_back(std::make_unique<sim::SimCamera>(sim::cameraAddress(i)));
        started = cameras.back()->start();
    }
    char byte = 0;
    if (!sendByte(toParent, started ? '1' : '0') || !started) return 1;
    if (!receiveByte(fromParent, &byte)) return 1;
    const int before = keepAlivesAnswered(cameras);
    if (!receiveByte(fromParent, &byte)) return 1;
    std::printf("idle_keepalives_answered_%d_sessions: %d keep-alives\n", kSessions,
                keepAlivesAnswered(cameras) - before);
    std::fflush(stdout);
    return 0;
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int threadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// CPU milliseconds over the idle period of kSessions threads that wake at the keep-alive period
// and do nothing else.
double bareWakeupsCpuMs() {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < kSessions; ++i)
        threads.emplace_back([&] {
            std::unique_lock<std::mutex> lock(mutex);
            while (!stop) wake.wait_for(lock, kKeepAlivePeriod);
        });
    const double cpuStart = processCpuSeconds();
    std::this_thread::sleep_for(kIdle);
    const double cpu = processCpuSeconds() - cpuStart;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
    return cpu * 1000.0;
}

// Sessions that still answer an exchange; a line for each one that does not.
int sessionsAlive(std::vector<std::unique_ptr<ProtocolControl>>& sessions) {
    int n = 0;
    char data[camwire::devinfo::size];
    for (size_t i = 0; i < sessions.size(); ++i) {
        ProtocolControl& session = *sessions[i];
        const int result = session.SendAndRecvProtocolPacket(CmdGetDeviceInfo, nullptr, 0, data, sizeof data);
        if (result > 0) {
            ++n;
            continue;
        }
        std::printf("idle_session_lost_%s: result %d, connected %d, keep-alive failures %d\n",
                    sim::cameraAddress(int(i)).c_str(), result, int(session.m_bConnected.load()),
                    int(session.m_activeFailCount.load()));
    }
    return n;
}

void closeAll(std::vector<std::unique_ptr<ProtocolControl>>& sessions) {
    for (auto& session : sessions) session->CleanConnect();
}

// The parent: logs every session in, leaves them idle and measures. False when a session could
// not log in or the target was missed.
bool measureIdle(int toChild, int fromChild) {
    const double bareMs = bareWakeupsCpuMs();
    std::printf("idle_bare_wakeups_cpu_time_%d_threads: %.1f ms\n", kSessions, bareMs);
    std::printf("idle_bare_wakeups_cpu_of_one_core_%d_threads: %.3f %%\n", kSessions,
                100.0 * bareMs / 1000.0 / std::chrono::duration<double>(kIdle).count());
    char byte = 0;
    if (!receiveByte(fromChild, &byte) || byte != '1') {
        std::printf("idle_%d_sessions: cameras failed to start\n", kSessions);
        return false;
    }
    std::vector<std::unique_ptr<ProtocolControl>> sessions;
    for (int i = 0; i < kSessions; ++i) {
        sessions.push_back(std::make_unique<ProtocolControl>());
        const std::string address = sim::cameraAddress(i);
        if (sessions.back()->ConnectRemoteServer(address.c_str(), camwire::kDevicePort) != 0 ||
            sessions.back()->LoginRemoteServer("admin", "sim1234") != 0) {
            std::printf("idle_%d_sessions: login to %s failed\n", kSessions, address.c_str());
            closeAll(sessions);
            return false;
        }
    }
    sendByte(toChild, 's');
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    std::this_thread::sleep_for(kIdle);
    const double cpu = processCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const int threads = threadCount();
    sendByte(toChild, 'e');
    const int alive = sessionsAlive(sessions);
    closeAll(sessions);

    const double percent = 100.0 * cpu / wall;
    std::printf("idle_period_%d_sessions: %.1f s\n", kSessions, wall);
    std::printf("idle_cpu_time_%d_sessions: %.1f ms\n", kSessions, cpu * 1000.0);
    std::printf("idle_cpu_of_one_core_%d_sessions: %.3f %%\n", kSessions, percent);
    std::printf("idle_threads_%d_sessions: %d threads\n", kSessions, threads);
    std::printf("idle_sessions_alive_%d_sessions: %d sessions\n", kSessions, alive);
    std::fflush(stdout);
    return percent < kTargetPercent && alive == kSessions;
}

}  // namespace

int main() {
    if (!requirePrivateNetwork()) return 1;
    int down[2], up[2];  // parent to child, child to parent
    if (::pipe(down) != 0 || ::pipe(up) != 0) return 1;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) {
        ::close(down[1]);
        ::close(up[0]);
        const int rc = serveCameras(up[1], down[0]);
        ::close(up[1]);
        ::close(down[0]);
        return rc;
    }
    ::close(down[0]);
    ::close(up[1]);
    const bool ok = measureIdle(down[1], up[0]);
    ::close(down[1]);  // ends the child early when the parent gave up
    ::close(up[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
