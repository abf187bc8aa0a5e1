// The camwire receive path: the input plays the camera on a real loopback connection. Every record
// is one client call (chosen by its tag) and, in order, one answer of the camera to a request.

#include <camwire/Hooks.h>
#include <camwire/ProtocolControl.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "CameraPeer.h"
#include "FuzzGuard.h"
#include "FuzzRecords.h"
#include "TimeoutOverride.h"
#include "platform/Thread.h"

namespace {

constexpr const char* kCameraAddress = "127.0.0.2";
constexpr unsigned char kCloseFlag = 0x80;  // answer tag: close the connection instead
constexpr size_t kAuxReplySize = 128;       // camera-movement replies and upload acknowledgements

struct Answer {
    bool close;
    std::vector<char> bytes;
};

bool readRequest(int fd, std::vector<char>& request) {
    unsigned char head[6];
    if (!CameraPeer::readExactly(fd, head, sizeof head)) return false;
    const uint32_t length = camwire::getU32(head + camwire::header::length);
    if (length < sizeof head || length > 65536) return false;
    request.assign(head, head + sizeof head);
    request.resize(length);
    return CameraPeer::readExactly(fd, &request[sizeof head], length - sizeof head);
}

bool isAuxCommand(unsigned char command) {
    switch (command) {
        case CmdGetPtzPosition:
        case CmdSetPtzPosition:
        case CmdPtzMove:
        case CmdPtzAD:
        case CmdPtzAE:
        case CmdSetLBTactics:
        case CmdUpdateFirmware:
            return true;
        default:
            return false;
    }
}

// False for requests the client reads no answer to: middle upload chunks and the first of the
// two position packets.
bool expectsAnswer(const std::vector<char>& request, int& positionPackets) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(request.data());
    const unsigned char command = bytes[camwire::header::command];
    if (command == CmdSetPtzPosition) return ++positionPackets % 2 == 0;
    if (command != CmdUpdateFirmware || request.size() < 16) return true;
    const int n = camwire::getU16(bytes + camwire::chunk::nameLength);
    if (request.size() <= size_t(camwire::chunk::flags(n))) return true;
    const unsigned char flags = bytes[camwire::chunk::flags(n)];
    return flags == camwire::chunk::kFirst || flags == camwire::chunk::kLast || flags == camwire::chunk::kOnly;
}

void serveCamera(int fd, std::deque<Answer>& answers) {
    std::vector<char> request;
    int positionPackets = 0;
    while (readRequest(fd, request)) {
        if (!expectsAnswer(request, positionPackets)) continue;
        if (answers.empty() || answers.front().close) return;
        std::vector<char> bytes = std::move(answers.front().bytes);
        answers.pop_front();
        const unsigned char command = static_cast<unsigned char>(request[camwire::header::command]);
        const size_t limit = isAuxCommand(command) ? kAuxReplySize : size_t(camwire::kBufferSize);
        if (bytes.size() > limit) bytes.resize(limit);
        if (!CameraPeer::writeAll(fd, bytes)) return;
    }
}

// A reply read into a buffer of exactly its length, so that any write past it shows.
void exchange(ProtocolControl& session, unsigned char command, int length) {
    std::vector<char> reply(length > 0 ? size_t(length) : size_t(camwire::kMaxReplyData));
    session.SendAndRecvProtocolPacket(command, nullptr, 0, length != 0 ? reply.data() : nullptr, length);
}

void upload(ProtocolControl& session, unsigned char flags) {
    const char name[] = "fw.bin";
    const int n = sizeof name - 1;
    std::vector<char> packet(size_t(camwire::chunk::data(n)));
    camwire::putHeader(&packet[0], CmdUpdateFirmware, uint32_t(packet.size()), 0);
    camwire::putU16(&packet[camwire::chunk::nameLength], n);
    std::memcpy(&packet[camwire::chunk::name], name, n);
    packet[camwire::chunk::flags(n)] = static_cast<char>(flags);
    session.sendUpdateCmd(packet.data(), int(packet.size()), flags);
}

void call(ProtocolControl& session, uint8_t tag) {
    short pan = 0, tilt = 0;
    switch (tag % 16) {
        case 0:
            session.LoginRemoteServer("admin", "pass5");
            break;
        case 1:
            session.CheckActivePacket();
            break;
        case 2:
            exchange(session, CmdGetDeviceInfo, camwire::devinfo::size);
            break;
        case 3:
            exchange(session, CmdGetNetworkParams, camwire::netrec::size);
            break;
        case 4:
            exchange(session, CmdExportParams, -1);
            break;
        case 5:
            exchange(session, CmdImportParams, 0);
            break;
        case 6:
            exchange(session, CmdSetAccount, 1 + (tag >> 4) % 8);
            break;
        case 7:
            session.GetPTZCurrentPos(&pan, &tilt);
            break;
        case 8:
            session.PTZCtrl(PtzType((tag >> 4) % 9), tag);
            break;
        case 9:
            session.SetPTZCurrentPos(short(tag * 37), short(-tag));
            break;
        case 10:
            session.SetLBTactics(tag);
            break;
        case 11:
            upload(session, camwire::chunk::kFirst);
            break;
        case 12:
            upload(session, camwire::chunk::kLast);
            break;
        case 13:
            upload(session, camwire::chunk::kMiddle);
            break;
        case 14:
            session.sendResetIOCmd(CmdFactoryReset);
            break;
        default:
            exchange(session, CmdLoginChallenge, 8);
            break;
    }
}

void quietAlert(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    requirePrivateNetwork();
    // The movement commands print to standard output; libFuzzer reports on standard error.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    camwire::setAlertHandler(quietAlert);
    // Every answer is there at once; the limits only bound a fault that would wait.
    camwire::Timeouts limits;
    limits.exchangeMs = 200;
    limits.connectWaitMs = 200;
    limits.firstChunkAckMs = 200;
    limits.lastChunkAckMs = 200;
    limits.afterUpdateMs = 200;
    limits.resetAckMs = 200;
    limits.chunkPauseMs = 0;
    static camwire::TimeoutOverride shortLimits(limits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CameraPeer camera(kCameraAddress, 0);
    const std::vector<FuzzRecord> records = FuzzRecords::parse(data, size);
    std::deque<Answer> answers;
    for (const FuzzRecord& record : records)
        answers.push_back({(record.tag & kCloseFlag) != 0 || record.data.empty(), record.data});
    camera.begin([&answers](int fd) { serveCamera(fd, answers); });
    {
        ProtocolControl session;
        // The input drives the keep-alive checks itself: no background thread is started.
        session.m_hActiveThread = new camwire::Thread;
        if (session.ConnectRemoteServer(kCameraAddress, camera.port()) == 0) {
            for (const FuzzRecord& record : records) call(session, record.tag);
        }
        session.CleanConnect();
    }
    camera.end();
    return 0;
}
