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
constexpr int kSilentBacklog = 0;  // one queued connection fills it

int listenOn(const std::string& address, uint16_t port) {
    int fd = boundSocket(SOCK_STREAM, endpoint(address, port));
    if (fd >= 0 && ::listen(fd, kBacklog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

constexpr int kFillerConnectMs = 1000;

// A connection from this process to a port, which then sits in its accept queue; -1 on failure.
int connectTo(const std::string& address, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const timeval limit{kFillerConnectMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);  // bounds the connect too
    const sockaddr_in at = endpoint(address, port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The next connection in a listening socket's queue, without waiting; -1 when there is none.
int takeQueued(int listening) {
    pollfd polled{listening, POLLIN, 0};
    if (::poll(&polled, 1, 0) <= 0) return -1;
    return ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
}

}  // namespace

SimTcpListener::SimTcpListener(std::string address) : m_address(std::move(address)) {}

SimTcpListener::~SimTcpListener() { stop(); }

void SimTcpListener::addPort(uint16_t port, Accept accept) { m_ports.push_back({port, std::move(accept)}); }

void SimTcpListener::addTick(Hook tick) { m_ticks.push_back(std::move(tick)); }

void SimTcpListener::addDown(Hook down) { m_downs.push_back(std::move(down)); }

bool SimTcpListener::start() {
    if (!openPorts()) return false;
    applySilence();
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
    m_silent = false;
    for (Port& port : m_ports) {
        if (port.filler >= 0) ::close(port.filler);
        if (port.fd >= 0) ::close(port.fd);
        port.fd = port.filler = -1;
    }
}

void SimTcpListener::silencePorts() {
    m_listening = false;
    m_silent = true;
    for (Port& port : m_ports) {
        // Connections that came before the silence are served; the queue must be empty for the filler.
        for (int fd = takeQueued(port.fd); fd >= 0; fd = takeQueued(port.fd)) port.accept(fd);
        ::listen(port.fd, kSilentBacklog);
        port.filler = connectTo(m_address, port.number);
    }
}

void SimTcpListener::wakePorts() {
    for (Port& port : m_ports) {
        // What sits in the queue is the filler's other end (or a connection that beat it to the
        // queue): taken here and closed, never handed on.
        for (int fd = takeQueued(port.fd); fd >= 0; fd = takeQueued(port.fd)) ::close(fd);
        if (port.filler >= 0) ::close(port.filler);
        port.filler = -1;
        ::listen(port.fd, kBacklog);
    }
    m_silent = false;
    m_listening = true;
}

// Brings the ports to the state last asked for and tells the one who asked.
void SimTcpListener::applySilence() {
    std::lock_guard<std::mutex> guard(m_silenceMutex);
    if (m_silentWanted && !m_silent) silencePorts();
    if (!m_silentWanted && m_silent) wakePorts();
    m_silenceApplied.notify_all();
}

void SimTcpListener::setSilent(bool silent) {
    std::unique_lock<std::mutex> guard(m_silenceMutex);
    m_silentWanted = silent;
    if (!m_thread.joinable()) return;  // start applies it
    m_silenceApplied.wait(guard, [&] { return m_silent == silent || m_stopping; });
}

void SimTcpListener::run() {
    std::vector<pollfd> polled(m_ports.size());
    while (!m_stopping) {
        const int down = m_rebootMs.exchange(-1);
        if (down >= 0) {
            const bool silent = m_rebootSilent;
            // Ports first: a client that sees its connection end finds nothing listening.
            if (silent && !m_silent) silencePorts();
            if (!silent) closePorts();
            for (const Hook& hook : m_downs) hook();
            if (!sleepUnlessStopped(down)) break;
            if (silent) wakePorts();
            while (!m_stopping && !m_listening && !openPorts()) sleepUnlessStopped(kReopenPauseMs);
            continue;
        }
        applySilence();
        if (m_silent)
            sleepUnlessStopped(kPollMs);
        else
            pollPorts(polled);
        for (const Hook& hook : m_ticks) hook();
    }
    std::lock_guard<std::mutex> guard(m_silenceMutex);
    m_silenceApplied.notify_all();
}

void SimTcpListener::pollPorts(std::vector<pollfd>& polled) {
    for (size_t i = 0; i < m_ports.size(); ++i) polled[i] = {m_ports[i].fd, POLLIN, 0};
    if (::poll(polled.data(), polled.size(), kPollMs) <= 0) return;
    for (size_t i = 0; i < m_ports.size(); ++i) {
        if (!(polled[i].revents & POLLIN)) continue;
        const int fd = ::accept4(m_ports[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) m_ports[i].accept(fd);
    }
}

bool SimTcpListener::sleepUnlessStopped(int ms) {
    std::unique_lock<std::mutex> guard(m_wakeMutex);
    return !m_wake.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
}

void SimTcpListener::reboot(int downMs, bool silent) {
    m_listening = false;
    m_rebootSilent = silent;
    m_rebootMs = downMs;
}

bool SimTcpListener::waitListening(int ms) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_listening && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_listening;
}

}  // namespace sim
