#include "SimMulticastResponder.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SimNetwork.h"

namespace sim {
namespace {

constexpr size_t kMaxDatagram = 65536;

}  // namespace

SimMulticastResponder::SimMulticastResponder(std::string address, std::string group, uint16_t port)
    : m_address(std::move(address)), m_group(std::move(group)), m_port(port) {}

SimMulticastResponder::~SimMulticastResponder() { stop(); }

bool SimMulticastResponder::start() {
    // Bound to the group, so that every camera's socket gets every datagram sent to it.
    m_receiver = boundSocket(SOCK_DGRAM, endpoint(m_group, m_port));
    m_sender = boundSocket(SOCK_DGRAM, endpoint(m_address, m_port));
    m_wake = eventfd(0, EFD_CLOEXEC);
    ip_mreq membership{};
    membership.imr_multiaddr = endpoint(m_group, m_port).sin_addr;
    membership.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
    if (m_receiver < 0 || m_sender < 0 || m_wake < 0 ||
        setsockopt(m_receiver, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
        closeSockets();
        return false;
    }
    m_thread = std::thread([this] { run(); });
    return true;
}

void SimMulticastResponder::stop() {
    if (m_stopping.exchange(true)) return;
    if (m_wake >= 0) {
        uint64_t one = 1;
        (void)!::write(m_wake, &one, sizeof one);
    }
    if (m_thread.joinable()) m_thread.join();
    closeSockets();
}

void SimMulticastResponder::closeSockets() {
    for (int* fd : {&m_receiver, &m_sender, &m_wake}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void SimMulticastResponder::run() {
    Bytes buffer(kMaxDatagram);
    while (!m_stopping) {
        pollfd p[2] = {{m_receiver, POLLIN, 0}, {m_wake, POLLIN, 0}};
        const int ready = ::poll(p, 2, msToNextSend());
        sendDue();
        if (ready <= 0 || (p[1].revents & POLLIN)) continue;
        sockaddr_in from{};
        socklen_t size = sizeof from;
        ssize_t n = ::recvfrom(m_receiver, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (n >= 0) onDatagram(Bytes(buffer.begin(), buffer.begin() + n), from);
    }
}

void SimMulticastResponder::sendTo(const Bytes& data, const sockaddr_in& to) {
    ::sendto(m_sender, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void SimMulticastResponder::sendLater(const Bytes& data, const sockaddr_in& to, int delayMs) {
    m_pending.emplace(Clock::now() + std::chrono::milliseconds(delayMs), Pending{data, to});
}

void SimMulticastResponder::sendWithin(const Bytes& data, const sockaddr_in& to, int delayMs, int maxExtraMs) {
    const int extraMs = maxExtraMs > 0 ? std::uniform_int_distribution<int>(0, maxExtraMs)(m_random) : 0;
    if (delayMs + extraMs <= 0) {
        sendTo(data, to);
        return;
    }
    sendLater(data, to, delayMs + extraMs);
}

int SimMulticastResponder::msToNextSend() const {
    if (m_pending.empty()) return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_pending.begin()->first - Clock::now());
    return wait.count() > 0 ? int(wait.count()) : 0;
}

void SimMulticastResponder::sendDue() {
    const auto now = Clock::now();
    while (!m_pending.empty() && m_pending.begin()->first <= now) {
        sendTo(m_pending.begin()->second.data, m_pending.begin()->second.to);
        m_pending.erase(m_pending.begin());
    }
}

sockaddr_in SimMulticastResponder::groupEndpoint() const { return endpoint(m_group, m_port); }

std::string SimMulticastResponder::textOf(const sockaddr_in& from) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    return text;
}

}  // namespace sim
