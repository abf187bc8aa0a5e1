#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace camwire {
namespace {

std::atomic<int> g_startups{0};

bool setTimeout(int fd, int option, int ms) {
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    return setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) == 0;
}

bool setNonBlocking(int fd, bool on) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) == 0;
}

bool waitWritable(int fd, int waitMs) {
    pollfd p{fd, POLLOUT, 0};
    int r;
    do {
        r = ::poll(&p, 1, waitMs);
    } while (r < 0 && errno == EINTR);
    if (r <= 0) return false;
    int error = 0;
    socklen_t len = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
}

}  // namespace

bool Socket::startup() {
    g_startups.fetch_add(1);
    return true;
}

void Socket::cleanup() { g_startups.fetch_sub(1); }

int Socket::activeStartups() { return g_startups.load(); }

int Socket::open() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd < 0 ? kInvalid : fd;
}

void Socket::close(int fd) {
    if (fd != kInvalid) ::close(fd);
}

bool Socket::setReceiveTimeout(int fd, int ms) { return setTimeout(fd, SO_RCVTIMEO, ms); }

bool Socket::setSendTimeout(int fd, int ms) { return setTimeout(fd, SO_SNDTIMEO, ms); }

bool Socket::connectWithin(int fd, const char* ip, unsigned short port, int waitMs) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    // Only the four-octet dotted form: short ("127.1"), octal and hex forms are refused on purpose,
    // so a mistyped address fails instead of reaching another host.
    if (inet_pton(AF_INET, ip, &to.sin_addr) != 1) return false;
    if (!setNonBlocking(fd, true)) return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    if (!ok && errno == EINPROGRESS) ok = waitWritable(fd, waitMs);
    return ok && setNonBlocking(fd, false);
}

int Socket::send(int fd, const void* data, std::size_t length) {
    ssize_t n;
    do {
        n = ::send(fd, data, length, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : static_cast<int>(n);
}

int Socket::recv(int fd, void* data, std::size_t length) {
    ssize_t n;
    do {
        n = ::recv(fd, data, length, 0);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : static_cast<int>(n);
}

int Socket::lastError() { return errno; }

}  // namespace camwire
