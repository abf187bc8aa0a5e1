#pragma once
// The least time a firmware upload can take: the library pauses after every chunk it sends.

#include <camwire/ProtocolRecords.h>

#include <cstddef>

constexpr int kChunkPauseMs = 30;  // the library's pause after every chunk

inline size_t chunksOf(size_t fileBytes) {
    return (fileBytes + camwire::chunk::dataCapacity - 1) / camwire::chunk::dataCapacity;
}

inline int uploadFloorMs(size_t fileBytes) { return int(chunksOf(fileBytes)) * kChunkPauseMs; }
