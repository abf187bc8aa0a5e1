#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;

// One packet as the simulated camera received it.
struct SimPacket {
    uint8_t command = 0;
    uint32_t length = 0;   // the header's length field
    uint32_t session = 0;
    Bytes bytes;           // whole packet; for packets over kKeptBytes only their first kKeptBytes

    static constexpr size_t kKeptBytes = 1024;
    Bytes payload() const { return bytes.size() > 14 ? Bytes(bytes.begin() + 14, bytes.end()) : Bytes(); }
};

// Builds a reply: header, status byte (when status >= 0) and data.
Bytes makeReply(uint8_t command, uint32_t session, int status, const Bytes& data = {});
void putU16(Bytes& b, size_t at, uint16_t v);
void putU32(Bytes& b, size_t at, uint32_t v);
uint16_t getU16(const uint8_t* p);
uint32_t getU32(const uint8_t* p);

}  // namespace sim
