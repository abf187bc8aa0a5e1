#include "CameraPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::abort();
}

}  // namespace

CameraPeer::CameraPeer(const char* address, uint16_t port) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) fail("socket");
    const int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    if (::inet_pton(AF_INET, address, &at.sin_addr) != 1) fail("inet_pton");
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) fail("bind");
    if (::listen(m_listener, 4) != 0) fail("listen");
    socklen_t length = sizeof at;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &length);
    m_port = ntohs(at.sin_port);
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) fail("pipe2");
    if (::pthread_create(&m_thread, nullptr, &CameraPeer::run, this) != 0) fail("pthread_create");
}

CameraPeer::~CameraPeer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_cond.notify_all();
    ::pthread_join(m_thread, nullptr);
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void CameraPeer::begin(Serve serve) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serve = std::move(serve);
    m_hasJob = true;
    m_cond.notify_all();
}

void CameraPeer::end() {
    const char byte = 0;
    if (::write(m_wake[1], &byte, 1) != 1) fail("write");
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ending = true;
    m_cond.notify_all();
    m_cond.wait(lock, [this] { return !m_hasJob; });
    m_ending = false;
}

void* CameraPeer::run(void* self) {
    static_cast<CameraPeer*>(self)->loop();
    return nullptr;
}

void CameraPeer::loop() {
    while (waitForJob()) serveOne();
}

bool CameraPeer::waitForJob() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cond.wait(lock, [this] { return m_hasJob || m_stopping; });
    return !m_stopping;
}

// Connections that are already queued when the job ends are still served.
void CameraPeer::serveOne() {
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0) {
        }
        if (!(fds[0].revents & POLLIN)) break;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        const int on = 1;  // every answer goes out at once
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        m_serve(fd);
        ::close(fd);
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cond.wait(lock, [this] { return m_ending; });
    char byte;
    while (::read(m_wake[0], &byte, 1) == 1) {
    }
    m_serve = nullptr;
    m_hasJob = false;
    m_cond.notify_all();
}

bool CameraPeer::readExactly(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::recv(fd, bytes, size, 0);
        if (n <= 0) return false;
        // Acknowledge at once: a client's second small write would otherwise wait for the
        // delayed acknowledgement of its first.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CameraPeer::writeAll(int fd, const std::vector<char>& data) {
    size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = ::send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}
