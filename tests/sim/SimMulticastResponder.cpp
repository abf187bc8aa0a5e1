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
    : address_(std::move(address)), group_(std::move(group)), port_(port) {}

SimMulticastResponder::~SimMulticastResponder() { stop(); }

bool SimMulticastResponder::start() {
    // Bound to the group, so that every camera's socket gets every datagram sent to it.
    receiver_ = boundSocket(SOCK_DGRAM, endpoint(group_, port_));
    sender_ = boundSocket(SOCK_DGRAM, endpoint(address_, port_));
    wake_ = eventfd(0, EFD_CLOEXEC);
    ip_mreq membership{};
    membership.imr_multiaddr = endpoint(group_, port_).sin_addr;
    membership.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
    if (receiver_ < 0 || sender_ < 0 || wake_ < 0 ||
        setsockopt(receiver_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
        closeSockets();
        return false;
    }
    thread_ = std::thread([this] { run(); });
    return true;
}

void SimMulticastResponder::stop() {
    if (stopping_.exchange(true)) return;
    if (wake_ >= 0) {
        uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
    closeSockets();
}

void SimMulticastResponder::closeSockets() {
    for (int* fd : {&receiver_, &sender_, &wake_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void SimMulticastResponder::run() {
    Bytes buffer(kMaxDatagram);
    while (!stopping_) {
        pollfd p[2] = {{receiver_, POLLIN, 0}, {wake_, POLLIN, 0}};
        const int ready = ::poll(p, 2, msToNextSend());
        sendDue();
        if (ready <= 0 || (p[1].revents & POLLIN)) continue;
        sockaddr_in from{};
        socklen_t size = sizeof from;
        ssize_t n = ::recvfrom(receiver_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (n >= 0) onDatagram(Bytes(buffer.begin(), buffer.begin() + n), from);
    }
}

void SimMulticastResponder::sendTo(const Bytes& data, const sockaddr_in& to) {
    ::sendto(sender_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void SimMulticastResponder::sendLater(const Bytes& data, const sockaddr_in& to, int delayMs) {
    pending_.emplace(Clock::now() + std::chrono::milliseconds(delayMs), Pending{data, to});
}

void SimMulticastResponder::sendWithin(const Bytes& data, const sockaddr_in& to, int maxDelayMs) {
    if (maxDelayMs <= 0) {
        sendTo(data, to);
        return;
    }
    sendLater(data, to, std::uniform_int_distribution<int>(0, maxDelayMs)(m_random));
}

int SimMulticastResponder::msToNextSend() const {
    if (pending_.empty()) return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(pending_.begin()->first - Clock::now());
    return wait.count() > 0 ? int(wait.count()) : 0;
}

void SimMulticastResponder::sendDue() {
    const auto now = Clock::now();
    while (!pending_.empty() && pending_.begin()->first <= now) {
        sendTo(pending_.begin()->second.data, pending_.begin()->second.to);
        pending_.erase(pending_.begin());
    }
}

void SimMulticastResponder::sendToGroup(const Bytes& data) { sendTo(data, endpoint(group_, port_)); }

bool SimMulticastResponder::sleepUnlessStopped(int ms) {
    pollfd p{wake_, POLLIN, 0};
    return ::poll(&p, 1, ms) == 0 && !stopping_;
}

std::string SimMulticastResponder::textOf(const sockaddr_in& from) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    return text;
}

}  // namespace sim
