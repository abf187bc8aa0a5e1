#pragma once
// Camera-movement and auxiliary commands on a simulated camera: 0xA7 (position request),
// 0xAB (set position), 0xAC / 0xAD / 0xAE (head commands) and 0xD5 (LB tactics).
//
// Every packet of these commands is kept whole, in arrival order, and answered with a status
// reply (SimCamera::setStatus per command, default 1; the camera's faults apply). The position
// request is answered with the configured status followed by int16 pan and tilt.
//
//     sim::SimPtzResponder ptz(camera);
//     ptz.setPosition(1, -30, 15);
//     ... session.GetPTZCurrentPos(&pan, &tilt) ...
//     ptz.packets(0xA7)  // the 14-byte requests received
//
// The responder may be destroyed before or after the camera. All members are thread-safe.

#include <cstdint>
#include <memory>
#include <vector>

#include "SimPacket.h"

namespace sim {

class SimCamera;

class SimPtzResponder {
public:
    explicit SimPtzResponder(SimCamera& camera);
    ~SimPtzResponder();
    SimPtzResponder(const SimPtzResponder&) = delete;
    SimPtzResponder& operator=(const SimPtzResponder&) = delete;

    // Answer to the position request; the position follows whatever the status.
    void setPosition(int status, int16_t pan, int16_t tilt);
    // Whole packets of one command as received, oldest first.
    std::vector<Bytes> packets(uint8_t command) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace sim
