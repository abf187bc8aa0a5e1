// Firmware backup replies: the input plays the camera at 127.0.0.2:6087. Each record answers the
// next chunk request; a record whose tag has kFollowsFlag is sent after the previous one without a
// new request (a reply in parts), kCloseFlag closes the connection instead.

#include <camwire/ProtocolRecords.h>

#include <QString>
#include <chrono>
#include <thread>
#include <vector>

#include "CameraPeer.h"
#include "FuzzGuard.h"
#include "FuzzRecords.h"
#include "QtFuzzApp.h"
#include "jobs/BackupFireware.h"
#include "jobs/BackupReply.h"

namespace {

constexpr unsigned char kCloseFlag = 0x80;
constexpr unsigned char kFollowsFlag = 0x40;
constexpr int kSeparateParts = 4;  // parts of one reply sent with a pause between them
constexpr int kReplyWaitMs = 500;  // bounds a fault that would wait; the camera closes instead

// The backup on the calling thread.
class InlineBackup : public BackupFireware {
public:
    InlineBackup() : BackupFireware(0, QStringLiteral("127.0.0.2"), QStringLiteral("/dev/null"), kReplyWaitMs) {}
    void runHere() { run(); }
};

// True when the client, having read reply whole, waits for more of it.
bool wantsMore(const std::vector<char>& reply) {
    using namespace backupreply;
    const auto* bytes = reinterpret_cast<const unsigned char*>(reply.data());
    if (reply.size() < size_t(headSize) || bytes[camwire::header::marker] != camwire::kMarker ||
        bytes[camwire::header::command] != CmdBackupFirmware || bytes[status] != 1)
        return false;
    return reply.size() - headSize < camwire::getU16(bytes + count);
}

void serveBackup(int fd, const std::vector<FuzzRecord>& records) {
    size_t next = 0;
    char request[camwire::kHeaderSize];
    while (next < records.size() && CameraPeer::readExactly(fd, request, sizeof request)) {
        std::vector<char> reply;
        int parts = 0;
        do {
            if (records[next].tag & kCloseFlag) return;
            // A short pause lets the client read a part on its own; later parts go out together.
            if (parts > 0 && parts < kSeparateParts) std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++parts;
            if (!CameraPeer::writeAll(fd, records[next].data)) return;
            reply.insert(reply.end(), records[next].data.begin(), records[next].data.end());
            ++next;
        } while (next < records.size() && (records[next].tag & kFollowsFlag));
        // A client left waiting for the rest, or for any answer, would wait out its limit.
        if (reply.empty() || wantsMore(reply)) return;
    }
}

}  // namespace

SCOUTLINE_FUZZ_QT_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CameraPeer camera("127.0.0.2", camwire::kDevicePort);
    const std::vector<FuzzRecord> records = FuzzRecords::parse(data, size);
    camera.begin([&records](int fd) { serveBackup(fd, records); });
    {
        InlineBackup backup;
        backup.runHere();
    }
    camera.end();
    return 0;
}
