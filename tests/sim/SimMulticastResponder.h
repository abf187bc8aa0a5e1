#pragma once

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "SimPacket.h"

namespace sim {

// A camera's side of one multicast protocol: a socket that receives every datagram sent to the
// group on lo, and one bound to the camera's own address that answers from there. One thread.
class SimMulticastResponder {
public:
    SimMulticastResponder(std::string address, std::string group, uint16_t port);
    virtual ~SimMulticastResponder();
    SimMulticastResponder(const SimMulticastResponder&) = delete;
    SimMulticastResponder& operator=(const SimMulticastResponder&) = delete;

    bool start();
    // Joins the thread and closes the sockets; derived classes call it in their destructor.
    void stop();
    const std::string& address() const { return m_address; }

protected:
    // Called on the responder's thread for every datagram sent to the group.
    virtual void onDatagram(const Bytes& data, const sockaddr_in& from) = 0;
    void sendTo(const Bytes& data, const sockaddr_in& to);
    // Sends data to to after delayMs without holding up the datagrams in between; from onDatagram.
    void sendLater(const Bytes& data, const sockaddr_in& to, int delayMs);
    // Sends data to to after delayMs plus, with maxExtraMs > 0, a random wait of 0 to maxExtraMs
    // drawn for this answer alone; at once when both are 0. From onDatagram.
    void sendWithin(const Bytes& data, const sockaddr_in& to, int delayMs, int maxExtraMs);
    sockaddr_in groupEndpoint() const;
    static std::string textOf(const sockaddr_in& from);

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Bytes data;
        sockaddr_in to;
    };
    void run();
    void closeSockets();
    int msToNextSend() const;  // -1: nothing pending
    void sendDue();

    const std::string m_address;
    const std::string m_group;
    const uint16_t m_port;
    int m_receiver = -1;
    int m_sender = -1;
    int m_wake = -1;
    std::atomic<bool> m_stopping{false};
    std::multimap<Clock::time_point, Pending> m_pending;  // the responder's thread only
    std::minstd_rand m_random{std::random_device{}()};   // the responder's thread only
    std::thread m_thread;
};

}  // namespace sim
