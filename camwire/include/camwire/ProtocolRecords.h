#pragma once
// Wire layouts of the camera control protocol (TCP 6087). Little-endian throughout.

#include <cstddef>
#include <cstdint>

enum ProtocolCommand : unsigned char {
    CmdLoginChallenge = 0x20,
    CmdLoginDigest = 0x21,
    CmdKeepAlive = 0x30,
    CmdSetAccount = 0x48,
    CmdGetDeviceInfo = 0x49,
    CmdSetSerialNumber = 0x4A,
    CmdSetDeviceName = 0x4B,
    CmdGetNetworkParams = 0x50,
    CmdSetNetworkParams = 0x51,
    CmdExportParams = 0x74,
    CmdImportParams = 0x75,
    CmdNoticeA3 = 0xA3,
    CmdGetPtzPosition = 0xA7,
    CmdSetPtzPosition = 0xAB,
    CmdPtzMove = 0xAC,
    CmdPtzAD = 0xAD,
    CmdPtzAE = 0xAE,
    CmdUpdateFirmware = 0xC0,
    CmdBackupFirmware = 0xC4,
    CmdFactoryReset = 0xC5,
    CmdSetLBTactics = 0xD5,
};

namespace camwire {

constexpr unsigned char kMarker = 0x81;
constexpr unsigned short kDevicePort = 6087;  // where cameras listen for this protocol

// Buffers of one session: 1024 bytes each way.
constexpr int kBufferSize = 1024;
constexpr int kHeaderSize = 14;
constexpr int kKeepAliveSize = 10;                       // marker, command, length, session
constexpr int kMaxPayload = kBufferSize - kHeaderSize;   // 1024 - 14 = 1010
constexpr int kMaxReplyData = kBufferSize - kHeaderSize - 1;  // 1024 - 14 - status = 1009
constexpr int kMaxAddressText = 32;
constexpr int kMaxAccountText = 8;
constexpr unsigned char kIdleReplyStatus = 3;

// ProtocolPacketHeader field offsets.
namespace header {
constexpr int marker = 0;
constexpr int command = 1;
constexpr int length = 2;
constexpr int session = 6;
constexpr int reserved = 10;
constexpr int status = 14;  // first byte after the header in a reply
constexpr int data = 15;
}  // namespace header

// CmdNoticeA3 packet that may precede a reply.
namespace notice {
constexpr int status = 14;
constexpr int data = 16;
constexpr int dataSize = 6;
constexpr int replyOffset = 15;  // a following reply starts here
}  // namespace notice

// NetworkParamsRecord, payload of 0x50 / 0x51.
namespace netrec {
constexpr int ip = 0;
constexpr int mask = 4;
constexpr int gateway = 8;
constexpr int dns = 12;
constexpr int dns2 = 16;
constexpr int mac = 20;
constexpr int macSize = 18;
constexpr int opaque = 38;
constexpr int opaqueSize = 8;
constexpr int assign = 46;
constexpr int size = 47;
}  // namespace netrec
using NetworkParamsRecord = unsigned char[netrec::size];

// DeviceInfoBlock, reply data of 0x49.
namespace devinfo {
constexpr int name = 0;
constexpr int nameSize = 32;
constexpr int serial = 32;
constexpr int serialSize = 16;
constexpr int firmware = 96;
constexpr int firmwareSize = 16;
constexpr int size = 112;
}  // namespace devinfo
using DeviceInfoBlock = unsigned char[devinfo::size];

// AccountRecord, payload of 0x48.
namespace account {
constexpr int name = 0;
constexpr int password = 8;
constexpr int fieldSize = 8;
constexpr int terminator = 16;
constexpr int size = 17;
}  // namespace account
using AccountRecord = unsigned char[account::size];

constexpr int kSerialFieldSize = 16;      // payload of 0x4A
constexpr int kDeviceNameFieldSize = 32;  // payload of 0x4B

// UpdateChunkPacket (0xC0), n = length of the file name.
namespace chunk {
constexpr int nameLength = 14;
constexpr int name = 16;
constexpr int dataCapacity = 39936;
constexpr int fixedOverhead = 39959;  // 14 header + 2 nameLength + 4 index + 1 flags + 2 count + 39936 data
inline constexpr int index(int n) { return 16 + n; }
inline constexpr int flags(int n) { return 20 + n; }
inline constexpr int count(int n) { return 21 + n; }
inline constexpr int data(int n) { return 23 + n; }
inline constexpr int size(int n) { return n + fixedOverhead; }
constexpr unsigned char kFirst = 1;
constexpr unsigned char kMiddle = 0;
constexpr unsigned char kLast = 8;
constexpr unsigned char kOnly = 9;
}  // namespace chunk

// Little-endian field access on byte buffers.
inline void putU16(void* p, uint16_t v) {
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
}
inline void putU32(void* p, uint32_t v) {
    auto* b = static_cast<unsigned char*>(p);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline uint16_t getU16(const void* p) {
    auto* b = static_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t getU32(const void* p) {
    auto* b = static_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Writes a 14-byte header at p.
inline void putHeader(void* p, unsigned char command, uint32_t length, uint32_t session) {
    auto* b = static_cast<unsigned char*>(p);
    b[header::marker] = kMarker;
    b[header::command] = command;
    putU32(b + header::length, length);
    putU32(b + header::session, session);
    putU32(b + header::reserved, 0);
}

}  // namespace camwire
