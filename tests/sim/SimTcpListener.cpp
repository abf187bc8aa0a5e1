#include "SimTcpListener.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "SimNetwork.h"

namespace sim {
namespace {

constexpr int kPollMs = 50;
constexpr int kReopenPauseMs = 20;
constexpr int kBacklog = 128;

int listenOn(const std::string& address, uint16_t port) {
    int fd = boundSocket(SOCK_STREAM, endpoint(address, port));
    if (fd >= 0 && ::listen(fd, kBacklog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

SimTcpListener::SimTcpListener(std::string address) : m_address(std::move(address)) {}

SimTcpListener::~SimTcpListener() { stop(); }

void SimTcpListener::addPort(uint16_t port, Accept accept) { m_ports.push_back({port, std::move(accept)}); }

void SimTcpListener::addTick(Hook tick) { m_ticks.push_back(std::move(tick)); }

void SimTcpListener::addDown(Hook down) { m_downs.push_back(std::move(down)); }

bool SimTcpListener::start() {
    if (!openPorts()) return false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void SimTcpListener::stop() {
    if (m_stopping.exchange(true)) return;
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    closePorts();
}

bool SimTcpListener::openPorts() {
    for (Port& port : m_ports) {
        port.fd = listenOn(m_address, port.number);
        if (port.fd < 0) {
            closePorts();
            return false;
        }
    }
    m_listening = true;
    return true;
}

void SimTcpListener::closePorts() {
    m_listening = false;
    for (Port& port : m_ports) {
        if (port.fd >= 0) ::close(port.fd);
        port.fd = -1;
    }
}

void SimTcpListener::run() {
    std::vector<pollfd> polled(m_ports.size());
    while (!m_stopping) {
        const int down = m_rebootMs.exchange(-1);
        if (down >= 0) {
            // Ports first: a client that sees its connection end finds nothing listening.
            closePorts();
            for (const Hook& hook : m_downs) hook();
            if (!sleepUnlessStopped(down)) break;
            while (!m_stopping && !openPorts()) sleepUnlessStopped(kReopenPauseMs);
            continue;
        }
        for (size_t i = 0; i < m_ports.size(); ++i) polled[i] = {m_ports[i].fd, POLLIN, 0};
        if (::poll(polled.data(), polled.size(), kPollMs) > 0) {
            for (size_t i = 0; i < m_ports.size(); ++i) {
                if (!(polled[i].revents & POLLIN)) continue;
                const int fd = ::accept4(m_ports[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) m_ports[i].accept(fd);
            }
        }
        for (const Hook& hook : m_ticks) hook();
    }
}

bool SimTcpListener::sleepUnlessStopped(int ms) {
    std::unique_lock<std::mutex> guard(m_wakeMutex);
    return !m_wake.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
}

void SimTcpListener::reboot(int downMs) {
    m_listening = false;
    m_rebootMs = downMs;
}

bool SimTcpListener::waitListening(int ms) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_listening && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_listening;
}

}  // namespace sim
