#include "SimPacket.h"

namespace sim {

// The simulator's own little-endian codec, written apart from the library's so that a fault in
// the library's byte order shows against it.
void putU16(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v & 0xFF);
    b[at + 1] = uint8_t(v >> 8);
}

void putU32(Bytes& b, size_t at, uint32_t v) {
    putU16(b, at, uint16_t(v & 0xFFFF));
    putU16(b, at + 2, uint16_t(v >> 16));
}

uint16_t getU16(const uint8_t* p) { return uint16_t(p[0] + 256 * p[1]); }

uint32_t getU32(const uint8_t* p) { return uint32_t(getU16(p)) + (uint32_t(getU16(p + 2)) << 16); }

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
