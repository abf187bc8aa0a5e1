#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

#include "SimPacket.h"

namespace sim {

class SimCamera;

// One client connection to a simulated camera's command port, served on its own thread.
class SimLink {
public:
    SimLink(SimCamera& camera, int fd);
    ~SimLink();
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    // Sends a reply to the packet of the given command, applying the camera's faults.
    void reply(uint8_t command, const Bytes& bytes);
    // Sends bytes as they are.
    bool sendRaw(const Bytes& bytes);
    // Closes the connection from the camera's side.
    void hangUp();
    bool finished() const { return m_finished; }

    bool loggedIn = false;
    std::array<uint8_t, 8> challenge{};
    const uint64_t id;  // unique among all connections of the process

private:
    void run();
    bool readPackets(Bytes& pending);

    SimCamera& m_camera;
    int m_fd;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

}  // namespace sim
