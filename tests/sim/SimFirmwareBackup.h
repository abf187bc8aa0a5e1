#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "SimPacket.h"

namespace sim {

class SimCamera;
class SimLink;

// Serves the firmware backup command (0xC4) of a simulated camera: each request is answered
// with the next chunk of an image, per connection.
class SimFirmwareBackup {
public:
    struct Options {
        Bytes image;
        int chunkSize = 1024;         // data bytes per chunk, at most 65535
        uint8_t endFlag = 9;          // end flag of the last chunk with data
        bool emptyLastChunk = false;  // after the data, one more chunk: count 0, end flag 8
        int splitParts = 1;           // each chunk's data arrives in this many pieces, 50 ms apart
        int failAt = -1;              // this chunk is answered with status 0
        int extraAt = -1;             // this chunk carries 10 data bytes more than its count says
        int truncateAt = -1;          // this chunk stops after half its data
        int silentFrom = -1;          // from this chunk on, no answer
    };

    // Installs the handler on the camera. The handler keeps its own state, so it may outlive this object.
    SimFirmwareBackup(SimCamera& camera, Options options);

    int requests() const;
    // While held, every request is counted but waits for release() (or the camera's stop) before its answer.
    void hold();
    void release();
    // The reply head of a chunk: marker, 0xC4, length, status, end flag and count.
    static Bytes head(int status, uint8_t endFlag, uint16_t count, size_t dataBytes);

private:
    struct State {
        explicit State(Options o) : options(std::move(o)) {}
        const Options options;
        std::mutex mutex;
        std::map<uint64_t, int> next;  // next chunk per connection
        int requests = 0;
        bool held = false;
        std::condition_variable released;
    };
    static void serve(SimCamera& camera, State& state, SimLink& link);
    static void waitWhileHeld(SimCamera& camera, State& state);
    static int dataChunks(const Options& options);

    std::shared_ptr<State> m_state;
};

}  // namespace sim
