#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace sim {

// What an HTTP endpoint does with one request.
struct SimHttpReply {
    int status = 200;
    std::string body;
    int delayMs = 0;      // wait before answering
    bool silent = false;  // never answer (the connection stays open until the client leaves)
    bool close = false;   // close the connection instead of answering
    std::string raw;      // when not empty: sent as it stands in place of the whole answer
};

// One HTTP connection to a simulated camera, served on its own thread: one POST request with a
// Content-Length, one answer, then the connection closes.
class SimHttpLink {
public:
    using Handler = std::function<SimHttpReply(const std::string& path, const std::string& body)>;
    using Sleep = std::function<bool(int ms)>;  // false when the camera stops

    SimHttpLink(int fd, Handler handler, Sleep sleep);
    ~SimHttpLink();
    SimHttpLink(const SimHttpLink&) = delete;
    SimHttpLink& operator=(const SimHttpLink&) = delete;

    bool finished() const { return m_finished; }
    // The whole answer as sent: raw when set, else the status line, head and body.
    static std::string compose(const SimHttpReply& reply);

private:
    void run();
    bool readRequest(std::string* path, std::string* body);
    void answer(const SimHttpReply& reply);
    void waitForClose();

    const int m_fd;
    const Handler m_handler;
    const Sleep m_sleep;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

}  // namespace sim
