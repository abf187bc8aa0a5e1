#include "SimPacket.h"

namespace sim {

void putU16(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void putU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

uint16_t getU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

Bytes makeReply(uint8_t command, uint32_t session, int status, const Bytes& data) {
    Bytes b(14 + (status >= 0 ? 1 : 0));
    b[0] = 0x81;
    b[1] = command;
    putU32(b, 6, session);
    if (status >= 0) b[14] = uint8_t(status);
    b.insert(b.end(), data.begin(), data.end());
    putU32(b, 2, uint32_t(b.size()));
    return b;
}

}  // namespace sim
