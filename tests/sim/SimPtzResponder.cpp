#include "SimPtzResponder.h"

#include <mutex>

#include "SimCamera.h"

namespace sim {
namespace {

constexpr uint8_t kGetPosition = 0xA7;
constexpr uint8_t kCommands[] = {kGetPosition, 0xAB, 0xAC, 0xAD, 0xAE, 0xD5};

}  // namespace

struct SimPtzResponder::State {
    mutable std::mutex mutex;
    int status = 1;
    int16_t pan = 0;
    int16_t tilt = 0;
    std::vector<std::pair<uint8_t, Bytes>> packets;
};

SimPtzResponder::SimPtzResponder(SimCamera& camera) : m_state(std::make_shared<State>()) {
    std::shared_ptr<State> state = m_state;
    for (uint8_t command : kCommands) {
        camera.setHandler(command, [state, &camera](SimLink& link, const SimPacket& packet, const Bytes& whole) {
            Bytes reply;
            {
                std::lock_guard<std::mutex> guard(state->mutex);
                state->packets.emplace_back(packet.command, whole);
                if (packet.command == kGetPosition) {
                    Bytes position(4);
                    putU16(position, 0, uint16_t(state->pan));
                    putU16(position, 2, uint16_t(state->tilt));
                    reply = makeReply(packet.command, packet.session, state->status, position);
                }
            }
            if (reply.empty()) reply = makeReply(packet.command, packet.session, camera.statusFor(packet.command));
            link.reply(packet.command, reply);
        });
    }
}

SimPtzResponder::~SimPtzResponder() = default;

void SimPtzResponder::setPosition(int status, int16_t pan, int16_t tilt) {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->status = status;
    m_state->pan = pan;
    m_state->tilt = tilt;
}

std::vector<Bytes> SimPtzResponder::packets(uint8_t command) const {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    std::vector<Bytes> out;
    for (const auto& p : m_state->packets)
        if (p.first == command) out.push_back(p.second);
    return out;
}

}  // namespace sim
