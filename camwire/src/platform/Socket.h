#pragma once

#include <cstddef>

namespace camwire {

// IPv4 stream sockets with millisecond time-outs. Descriptors are plain ints, -1 for none.
class Socket {
public:
    static constexpr int kInvalid = -1;

    // Start and end of the sockets layer; nothing to do here, but calls stay paired.
    static bool startup();
    static void cleanup();
    static int activeStartups();

    static int open();
    static void close(int fd);
    static bool setReceiveTimeout(int fd, int ms);
    static bool setSendTimeout(int fd, int ms);
    // Connects to a dotted IPv4 address (no name lookup), waiting at most waitMs.
    static bool connectWithin(int fd, const char* ip, unsigned short port, int waitMs);
    // One send call with MSG_NOSIGNAL; returns the count or -1.
    static int send(int fd, const void* data, std::size_t length);
    // One receive call; returns the count, 0 when the peer closed, -1 on error or time-out.
    static int recv(int fd, void* data, std::size_t length);
    static int lastError();
};

}  // namespace camwire
