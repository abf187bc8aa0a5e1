#pragma once
// The input of every fuzz target: records of a tag byte, a 16-bit little-endian length and that
// many bytes. A record cut short at the end keeps the bytes that are there.

#include <cstddef>
#include <cstdint>
#include <vector>

struct FuzzRecord {
    uint8_t tag = 0;
    std::vector<char> data;  // (std::string would hide its bytes from MemorySanitizer)
};

class FuzzRecords {
public:
    static std::vector<FuzzRecord> parse(const uint8_t* data, size_t size);
    static std::vector<char> encode(const std::vector<FuzzRecord>& records);
};
