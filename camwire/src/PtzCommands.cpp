#include <cstdio>
#include <cstring>

#include "Timeouts.h"
#include "camwire/ProtocolControl.h"
#include "platform/Alert.h"
#include "platform/EventLock.h"
#include "platform/Socket.h"
#include "platform/Trace.h"

using camwire::DebugTrace;
using camwire::Socket;

namespace {

constexpr int kTextFieldSize = 20;  // command text after the header: 14 + 20 = 34 bytes
constexpr char kTextLead = 20;      // first byte of every command text
constexpr int kAuxReplySize = 128;
constexpr int kPanAt = 15;
constexpr int kTiltAt = 17;
constexpr int kTacticsSize = 4;  // int32 after the header: 14 + 4 = 18 bytes
// "Communication failed" in GBK.
constexpr char kFailureAlert[] = "\xCD\xA8\xD0\xC5\xCA\xA7\xB0\xDC";

void printLine(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

struct PtzText {
    unsigned char command;
    const char* format;
    int first;   // pan direction, or the only number
    int second;  // tilt direction
};

// Indexed by PtzType. Move texts carry two directions and the speed twice, the others one number.
const PtzText kPtzTexts[] = {
    {CmdPtzMove, "%c-%d+%d+%d+%d", 1, 0},  // PtzPanNegative
    {CmdPtzMove, "%c+%d+%d+%d+%d", 1, 0},  // PtzPanPositive
    {CmdPtzMove, "%c+%d+%d+%d+%d", 0, 1},  // PtzTiltPositive
    {CmdPtzMove, "%c+%d-%d+%d+%d", 0, 1},  // PtzTiltNegative
    {CmdPtzMove, "%c+%d+%d+%d+%d", 0, 0},  // PtzStop
    {CmdPtzAD, "%c+%d", 1, 0},             // PtzAdPlus1
    {CmdPtzAE, "%c+%d", 1, 0},             // PtzAePlus1
    {CmdPtzAE, "%c+%d", 2, 0},             // PtzAePlus2
    {CmdPtzAE, "%c+%d", 0, 0},             // PtzAePlus0
};

const PtzText& ptzTextOf(PtzType type) {
    const int value = type;
    return kPtzTexts[value >= PtzPanNegative && value <= PtzAePlus0 ? value : PtzStop];
}

// Position text: each value with its sign, then +1+1.
const char* positionFormat(short pan, short tilt) {
    if (pan >= 0) return tilt >= 0 ? "%c+%d+%d+%d+%d" : "%c+%d%d+%d+%d";
    return tilt >= 0 ? "%c%d+%d+%d+%d" : "%c%d%d+%d+%d";
}

}  // namespace

// Sends the packet `sends` times and reads one reply of up to 128 bytes into the cleared reply buffer,
// all under the exchange lock. A failed send or receive closes the socket; a closed connection is no failure.
ProtocolControl::AuxStep ProtocolControl::auxExchange(unsigned char command, const char* payload, int payloadLength,
                                                      int sends, unsigned char* reply) {
    if (!m_bConnected) return AuxStep::NoSession;
    camwire::EventLock exchange(*m_hSocketEvent);
    if (!m_bConnected) return AuxStep::NoSession;
    const int length = camwire::kHeaderSize + payloadLength;
    std::memset(m_sendBuf, 0, sizeof m_sendBuf);
    camwire::putHeader(m_sendBuf, command, length, m_sessionId);
    if (payloadLength > 0) std::memcpy(m_sendBuf + camwire::kHeaderSize, payload, payloadLength);
    AuxStep step = AuxStep::Done;
    for (int i = 0; i < sends && step == AuxStep::Done; ++i) {
        if (Socket::send(m_socket, m_sendBuf, length) < 0)
            step = i == 0 ? AuxStep::FirstSendFailed : AuxStep::LaterSendFailed;
    }
    if (step == AuxStep::Done) {
        std::memset(reply, 0, kAuxReplySize);
        if (Socket::recv(m_socket, reply, kAuxReplySize) < 0) step = AuxStep::ReceiveFailed;
    }
    if (step != AuxStep::Done) closeSocket();
    return step;
}

int ProtocolControl::PTZCtrl(PtzType type, unsigned char speed) {
    if (!m_bConnected) return -1;
    std::printf("%d\n", static_cast<int>(type));
    std::fflush(stdout);
    const PtzText& ptz = ptzTextOf(type);
    char text[kTextFieldSize] = {};
    if (ptz.command == CmdPtzMove)
        std::snprintf(text, sizeof text, ptz.format, kTextLead, ptz.first, ptz.second, speed, speed);
    else
        std::snprintf(text, sizeof text, ptz.format, kTextLead, ptz.first);
    unsigned char reply[kAuxReplySize];
    const AuxStep step = auxExchange(ptz.command, text, kTextFieldSize, 1, reply);
    if (step == AuxStep::Done) return 0;
    if (step != AuxStep::NoSession) {
        printLine("send() failed:PTZCtrl\n");
        camwire::showAlert(kFailureAlert);
    }
    return -1;
}

int ProtocolControl::GetPTZCurrentPos(short* pan, short* tilt) {
    unsigned char reply[kAuxReplySize];
    const AuxStep step = auxExchange(CmdGetPtzPosition, nullptr, 0, 1, reply);
    if (step == AuxStep::NoSession) return -1;
    if (step != AuxStep::FirstSendFailed) {
        const bool known = step == AuxStep::Done && reply[camwire::header::status] == 1;
        *pan = known ? static_cast<short>(camwire::getU16(reply + kPanAt)) : 0;
        *tilt = known ? static_cast<short>(camwire::getU16(reply + kTiltAt)) : 0;
        if (known) return 0;
    }
    if (step != AuxStep::Done) {
        printLine("send() failed:GetPTZCurrentPos\n");
        camwire::showAlert(kFailureAlert);
    }
    return -1;
}

int ProtocolControl::SetPTZCurrentPos(short pan, short tilt) {
    char text[kTextFieldSize] = {};
    std::snprintf(text, sizeof text, positionFormat(pan, tilt), kTextLead, pan, tilt, 1, 1);
    unsigned char reply[kAuxReplySize];
    // The position goes out twice; one reply is read.
    const AuxStep step = auxExchange(CmdSetPtzPosition, text, kTextFieldSize, 2, reply);
    if (step == AuxStep::Done) return 0;
    if (step == AuxStep::FirstSendFailed) {
        printLine("send() failed:SetPTZCurrentPos\n");
    } else if (step != AuxStep::NoSession) {
        printLine("send() failed:PTZCtrl\n");
        camwire::showAlert(kFailureAlert);
    }
    return -1;
}

int ProtocolControl::SetLBTactics(int value) {
    char payload[kTacticsSize];
    camwire::putU32(payload, static_cast<uint32_t>(value));
    unsigned char reply[kAuxReplySize];
    const AuxStep step = auxExchange(CmdSetLBTactics, payload, kTacticsSize, 1, reply);
    if (step == AuxStep::Done) return 0;
    if (step != AuxStep::NoSession) printLine("send() failed:SetLBTactics\n");
    return -1;
}

int ProtocolControl::sendResetIOCmd(unsigned char command) {
    if (!m_bConnected) return -1;
    DebugTrace("WaitForSingleObject(m_hSocketEvent, INFINITE) SendAndRecvProtocolPacket\n");
    camwire::EventLock exchange(*m_hSocketEvent);
    DebugTrace("WaitForSingleObject(m_hSocketEvent, INFINITE) SendAndRecvProtocolPacket OK\n");
    const int sent = SendProtocolPacket(command, nullptr, 0);
    if (sent <= 0) return 0;
    const auto& limits = camwire::timeouts();
    if (!Socket::setReceiveTimeout(m_socket, limits.resetAckMs)) {
        closeSocket();
        return -1;
    }
    std::memset(m_recvBuf, 0, sizeof m_recvBuf);
    const int received = Socket::recv(m_socket, m_recvBuf, sizeof m_recvBuf);
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_recvBuf);
    int result = 0;
    // A matching reply of at least the header; its status byte reads 0 when only the header came.
    if (received >= camwire::kHeaderSize && bytes[camwire::header::marker] == camwire::kMarker &&
        bytes[camwire::header::command] == command) {
        m_replyStatus = bytes[camwire::header::status];
        result = sent;
    }
    Socket::setReceiveTimeout(m_socket, limits.afterUpdateMs);
    return result;
}
