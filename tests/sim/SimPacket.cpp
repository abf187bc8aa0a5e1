#include "SimPacket.h"

#include <camwire/ProtocolRecords.h>

namespace sim {

void putU16(Bytes& b, size_t at, uint16_t v) { camwire::putU16(b.data() + at, v); }

void putU32(Bytes& b, size_t at, uint32_t v) { camwire::putU32(b.data() + at, v); }

uint16_t getU16(const uint8_t* p) { return camwire::getU16(p); }

uint32_t getU32(const uint8_t* p) { return camwire::getU32(p); }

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
