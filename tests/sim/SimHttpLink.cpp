#include "SimHttpLink.h"

#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace sim {
namespace {

constexpr int kPollMs = 100;
constexpr size_t kMaxRequest = 1 << 20;

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        default:
            return "Internal Server Error";
    }
}

// The Content-Length of a request head, or -1.
long contentLength(const std::string& head) {
    for (size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
        static const char kName[] = "Content-Length:";
        if (strncasecmp(head.c_str() + at + 2, kName, sizeof kName - 1) == 0)
            return std::strtol(head.c_str() + at + 2 + sizeof kName - 1, nullptr, 10);
    }
    return -1;
}

}  // namespace

SimHttpLink::SimHttpLink(int fd, Handler handler, Sleep sleep)
    : m_fd(fd), m_handler(std::move(handler)), m_sleep(std::move(sleep)) {
    m_thread = std::thread([this] { run(); });
}

SimHttpLink::~SimHttpLink() {
    m_stopping = true;
    ::shutdown(m_fd, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    ::close(m_fd);
}

void SimHttpLink::run() {
    std::string path, body;
    if (readRequest(&path, &body)) {
        const SimHttpReply reply = m_handler(path, body);
        if (reply.delayMs <= 0 || m_sleep(reply.delayMs)) {
            if (reply.silent) {
                waitForClose();
            } else if (!reply.close) {
                answer(reply);
            }
        }
    }
    ::shutdown(m_fd, SHUT_RDWR);
    m_finished = true;
}

bool SimHttpLink::readRequest(std::string* path, std::string* body) {
    std::string data;
    char buffer[65536];
    size_t headEnd = std::string::npos;
    long length = -1;
    while (!m_stopping && data.size() < kMaxRequest) {
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + size_t(length)) break;
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kPollMs);
        if (ready < 0) return false;
        if (ready == 0) continue;
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, size_t(n));
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            length = contentLength(data.substr(0, headEnd + 2));
            if (length < 0) return false;
        }
    }
    if (headEnd == std::string::npos || data.size() < headEnd + 4 + size_t(length)) return false;
    const size_t pathStart = data.find(' ') + 1;
    *path = data.substr(pathStart, data.find(' ', pathStart) - pathStart);
    *body = data.substr(headEnd + 4, size_t(length));
    return true;
}

std::string SimHttpLink::compose(const SimHttpReply& reply) {
    if (!reply.raw.empty()) return reply.raw;
    return "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) +
           "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
           std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
}

void SimHttpLink::answer(const SimHttpReply& reply) {
    const std::string message = compose(reply);
    size_t done = 0;
    while (done < message.size()) {
        const ssize_t n = ::send(m_fd, message.data() + done, message.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += size_t(n);
    }
}

void SimHttpLink::waitForClose() {
    char buffer[256];
    while (!m_stopping) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kPollMs);
        if (ready < 0 || (ready > 0 && ::recv(m_fd, buffer, sizeof buffer, 0) <= 0)) return;
    }
}

}  // namespace sim
