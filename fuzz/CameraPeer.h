#pragma once
// The camera side of a fuzz target: a TCP listener on a loopback address and a thread of its own
// (a plain POSIX thread, which MemorySanitizer follows) that serves the connections of one input.

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class CameraPeer {
public:
    using Serve = std::function<void(int fd)>;

    // port 0: any free port. Aborts when the address cannot be bound.
    CameraPeer(const char* address, uint16_t port);
    ~CameraPeer();
    CameraPeer(const CameraPeer&) = delete;
    CameraPeer& operator=(const CameraPeer&) = delete;

    uint16_t port() const { return m_port; }
    // Every connection that comes until end() is served by serve on the peer's thread, in turn.
    void begin(Serve serve);
    // Call once the client side has closed its last connection: waits until every connection
    // is served.
    void end();

    static bool readExactly(int fd, void* data, size_t size);
    static bool writeAll(int fd, const std::vector<char>& data);

private:
    static void* run(void* self);
    void loop();
    bool waitForJob();
    void serveOne();

    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    pthread_t m_thread{};
    std::mutex m_mutex;
    std::condition_variable m_cond;
    Serve m_serve;
    bool m_hasJob = false;
    bool m_ending = false;
    bool m_stopping = false;
};
