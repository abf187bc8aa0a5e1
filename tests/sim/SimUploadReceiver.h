#pragma once
// Firmware uploads (command 0xC0) received by a simulated camera.
//
// Installs the 0xC0 handler on a camera. Every chunk is checked (length field n + 39959, session 0,
// reserved 0, name, index, flags 1/0/8/9 in order, count 1..39936 and full chunks before the last);
// violations are collected in errors(). The file is reassembled so a test can compare it byte for
// byte. The first chunk of several and the last (or only) chunk are answered as configured; after
// the last chunk the camera can reboot: it stops listening on 6087 and 80, drops its connections,
// and listens again after the given time.
//
//     sim::SimCamera camera(sim::cameraAddress(0));
//     sim::SimUploadReceiver upload(camera);
//     upload.setRebootAfterUpload(2000);
//     camera.start();
//     ... session.UpdateSystem(path) ...
//     upload.waitUploads(1, 5000);  upload.snapshot().file == original;  upload.snapshot().errors.empty()
//
// The receiver may be destroyed before or after the camera. All members are thread-safe.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SimPacket.h"

namespace sim {

class SimCamera;

class SimUploadReceiver {
public:
    enum class Answer {
        Accept,  // status 1 (the default)
        Refuse,  // status 0
        Silent,  // no answer
        Close,   // the camera closes the connection
    };
    struct Chunk {
        uint32_t length = 0;  // the header's length field
        uint32_t index = 0;
        uint8_t flags = 0;
        uint16_t count = 0;
    };
    // What arrived, taken at one moment.
    struct State {
        // The latest upload (the one in progress, or the last one that began).
        std::string name;
        Bytes file;
        uint64_t fileSize = 0;
        std::vector<Chunk> chunks;
        bool complete = false;                                   // its last chunk arrived
        std::chrono::steady_clock::time_point lastChunkArrived;  // stamped before its answer

        int uploadsStarted = 0;
        int uploadsCompleted = 0;
        std::vector<std::string> errors;  // every layout violation since construction or clear()
    };

    explicit SimUploadReceiver(SimCamera& camera);
    ~SimUploadReceiver();
    SimUploadReceiver(const SimUploadReceiver&) = delete;
    SimUploadReceiver& operator=(const SimUploadReceiver&) = delete;

    void setFirstAnswer(Answer answer);  // to the first chunk of several
    void setLastAnswer(Answer answer);   // to the last or only chunk
    // After the last chunk has been answered: the camera is down for downMs (silent: dropping
    // connection attempts unanswered, as a real rebooting camera); -1 (default) for never.
    void setRebootAfterUpload(int downMs, bool silent = false);
    // Called on the camera's link thread after the last chunk has arrived, before it is answered.
    void setBeforeLastAnswer(std::function<void()> hold);
    // Off for long runs: only the byte count of the file is kept, not its bytes.
    void setKeepData(bool keep);

    State snapshot() const;
    bool waitUploads(int completed, int ms) const;
    void clear();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

}  // namespace sim
