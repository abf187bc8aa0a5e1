#pragma once

#include <array>
#include <cstdint>

namespace sim {

// Misbehaviour switches of a simulated camera's replies.
struct SimFaults {
    int command = -1;           // the command they apply to; -1: every command but the keep-alive
    int delayMs = 0;            // wait before answering
    bool silent = false;        // never answer
    bool close = false;         // close the connection instead of answering
    bool wrongCommand = false;  // answer with another command byte
    bool wrongMarker = false;   // answer with another marker byte
    int noticeStatus = 0;       // 1 or 2: a notice packet ahead of (status 1: instead of) the reply
    int truncateTo = 0;         // send only this many bytes of the reply
    int splitAt = 0;            // send the reply in two parts, the second 100 ms later
    bool twice = false;         // send the reply twice
    std::array<uint8_t, 6> noticeData{{1, 2, 3, 4, 5, 6}};

    bool appliesTo(uint8_t cmd) const { return command == -1 ? cmd != 0x30 : command == cmd; }
};

}  // namespace sim
