#include "SimLink.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "SimCamera.h"

namespace sim {
namespace {

constexpr uint32_t kMaxPacket = 1u << 20;
std::atomic<uint64_t> nextLinkId{1};

}  // namespace

SimLink::SimLink(SimCamera& camera, int fd) : id(nextLinkId++), m_camera(camera), m_fd(fd) {
    m_thread = std::thread([this] { run(); });
}

SimLink::~SimLink() {
    hangUp();
    if (m_thread.joinable()) m_thread.join();
    ::close(m_fd);
}

void SimLink::hangUp() {
    m_camera.linkClosed(id);  // on record before the client can see the close
    ::shutdown(m_fd, SHUT_RDWR);
}

bool SimLink::sendRaw(const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

void SimLink::reply(uint8_t command, const Bytes& bytes) {
    SimFaults f = m_camera.faults();
    if (!f.appliesTo(command)) {
        sendRaw(bytes);
        return;
    }
    if (f.delayMs > 0 && !m_camera.sleepUnlessStopped(f.delayMs)) return;
    if (f.silent) return;
    if (f.close) {
        hangUp();
        return;
    }
    Bytes out = bytes;
    if (f.wrongCommand && out.size() > 1) out[1] = uint8_t(out[1] ^ 0x01);
    if (f.wrongMarker && !out.empty()) out[0] = uint8_t(out[0] ^ 0x01);
    if (f.truncateTo > 0 && size_t(f.truncateTo) < out.size()) out.resize(size_t(f.truncateTo));
    if (f.noticeStatus == 1) {
        Bytes notice = makeReply(0xA3, 0, 1, {0});
        notice.insert(notice.end(), f.noticeData.begin(), f.noticeData.end());
        putU32(notice, 2, uint32_t(notice.size()));
        out = notice;
    } else if (f.noticeStatus != 0) {
        Bytes notice = makeReply(0xA3, 0, f.noticeStatus);
        notice.insert(notice.end(), out.begin(), out.end());
        out = notice;
    }
    for (int copy = 0; copy < (f.twice ? 2 : 1); ++copy) {
        if (f.splitAt > 0 && size_t(f.splitAt) < out.size()) {
            sendRaw(Bytes(out.begin(), out.begin() + f.splitAt));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sendRaw(Bytes(out.begin() + f.splitAt, out.end()));
        } else {
            sendRaw(out);
        }
    }
}

void SimLink::run() {
    Bytes pending;
    while (!m_camera.stopping()) {
        pollfd p{m_fd, POLLIN, 0};
        int r = ::poll(&p, 1, 100);
        if (r < 0) break;
        if (r == 0) continue;
        if (!readPackets(pending)) break;
    }
    m_camera.linkClosed(id);
    m_finished = true;
}

// Reads what arrived and serves every complete packet; false when the connection ended.
bool SimLink::readPackets(Bytes& pending) {
    uint8_t buffer[65536];
    ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending.insert(pending.end(), buffer, buffer + n);
    while (pending.size() >= 6) {
        if (pending[0] != 0x81) {
            pending.clear();
            return true;
        }
        uint32_t length = getU32(pending.data() + 2);
        if (length < 10 || length > kMaxPacket) return false;
        if (pending.size() < length) return true;
        SimPacket packet;
        packet.command = pending[1];
        packet.length = length;
        packet.session = length >= 10 ? getU32(pending.data() + 6) : 0;
        size_t keep = length < SimPacket::kKeptBytes ? length : SimPacket::kKeptBytes;
        packet.bytes.assign(pending.begin(), pending.begin() + keep);
        Bytes whole(pending.begin(), pending.begin() + length);
        pending.erase(pending.begin(), pending.begin() + length);
        m_camera.serve(*this, packet, whole);
    }
    return true;
}

}  // namespace sim
