#include "camwire/ProtocolControl.h"

#include <cstring>

#include "Timeouts.h"
#include "platform/AutoResetEvent.h"
#include "platform/EventLock.h"
#include "platform/Socket.h"
#include "platform/Thread.h"
#include "platform/Trace.h"

using camwire::AutoResetEvent;
using camwire::DebugTrace;
using camwire::Socket;

namespace {

void shareHandle(camwire::RefCounted* mine, camwire::RefCounted* theirs) {
    if (theirs) theirs->retain();
    camwire::RefCounted::release(mine);
}

}  // namespace

ProtocolControl::ProtocolControl()
    : m_socket(Socket::kInvalid),
      m_sessionId(0),
      m_loginToken(0),
      m_bConnected(false),
      m_bLoggedIn(false),
      m_hActiveThread(nullptr),
      m_serverPort(0),
      m_hSocketEvent(new AutoResetEvent(false)),
      m_hExitEvent(new AutoResetEvent(false)),
      m_bStopThread(false),
      m_activeFailCount(0),
      m_bUpdating(false),
      m_replyStatus(camwire::kIdleReplyStatus),
      m_updateAckTimeout(camwire::timeouts().firstChunkAckMs) {
    std::memset(m_sendBuf, 0, sizeof m_sendBuf);
    std::memset(m_recvBuf, 0, sizeof m_recvBuf);
    std::memset(m_serverIp, 0, sizeof m_serverIp);
    std::memset(m_userName, 0, sizeof m_userName);
    std::memset(m_password, 0, sizeof m_password);
    m_hSocketEvent->set();
}

ProtocolControl::~ProtocolControl() {
    // A session left running would use this object after it is gone.
    if (m_hActiveThread && m_hActiveThread->running()) CleanConnect();
    camwire::RefCounted::release(m_hActiveThread);
    camwire::RefCounted::release(m_hSocketEvent);
    camwire::RefCounted::release(m_hExitEvent);
}

ProtocolControl& ProtocolControl::operator=(const ProtocolControl& other) {
    if (this == &other) return *this;
    std::memcpy(m_sendBuf, other.m_sendBuf, sizeof m_sendBuf);
    std::memcpy(m_recvBuf, other.m_recvBuf, sizeof m_recvBuf);
    m_socket = other.m_socket;
    m_sessionId = other.m_sessionId;
    m_loginToken = other.m_loginToken;
    m_bConnected = other.m_bConnected.load();
    m_bLoggedIn = other.m_bLoggedIn.load();
    shareHandle(m_hActiveThread, other.m_hActiveThread);
    m_hActiveThread = other.m_hActiveThread;
    std::memcpy(m_serverIp, other.m_serverIp, sizeof m_serverIp);
    m_serverPort = other.m_serverPort;
    std::memcpy(m_userName, other.m_userName, sizeof m_userName);
    std::memcpy(m_password, other.m_password, sizeof m_password);
    shareHandle(m_hSocketEvent, other.m_hSocketEvent);
    m_hSocketEvent = other.m_hSocketEvent;
    shareHandle(m_hExitEvent, other.m_hExitEvent);
    m_hExitEvent = other.m_hExitEvent;
    m_bStopThread = other.m_bStopThread.load();
    m_activeFailCount = other.m_activeFailCount.load();
    m_bUpdating = other.m_bUpdating.load();
    m_replyStatus = other.m_replyStatus.load();
    m_updateAckTimeout = other.m_updateAckTimeout;
    return *this;
}

void ProtocolControl::closeSocket() {
    if (!m_bConnected) return;
    Socket::close(m_socket);
    m_socket = Socket::kInvalid;
    Socket::cleanup();
    m_bConnected = false;
    m_bLoggedIn = false;
}

void ProtocolControl::resetSession() {
    closeSocket();
    m_bConnected = false;
    m_bLoggedIn = false;
    m_sessionId = 0;
    m_loginToken = 0;
    m_activeFailCount = 0;
    m_replyStatus = camwire::kIdleReplyStatus;
}

int ProtocolControl::ConnectRemoteServer(const char* ip, unsigned short port) {
    if (m_bConnected) return 0;
    if (!ip || std::strlen(ip) > static_cast<size_t>(camwire::kMaxAddressText)) return -1;
    if (!Socket::startup()) return -1;
    camwire::EventLock exchange(*m_hSocketEvent);
    int fd = Socket::open();
    if (fd == Socket::kInvalid) {
        Socket::cleanup();
        return -1;
    }
    if (ip != m_serverIp) {
        std::memset(m_serverIp, 0, sizeof m_serverIp);
        std::strcpy(m_serverIp, ip);
    }
    m_serverPort = port;
    const auto& limits = camwire::timeouts();
    bool ok = Socket::setReceiveTimeout(fd, limits.exchangeMs) && Socket::setSendTimeout(fd, limits.exchangeMs) &&
              Socket::connectWithin(fd, m_serverIp, port, limits.connectWaitMs);
    if (!ok) {
        Socket::close(fd);
        Socket::cleanup();
        return -1;
    }
    m_socket = fd;
    m_bConnected = true;
    return 0;
}

int ProtocolControl::DisConnectRemoteServer() {
    camwire::EventLock exchange(*m_hSocketEvent);
    resetSession();
    return 0;
}

int ProtocolControl::ReConnectRemoteServer(const char* ip, unsigned short port) {
    DisConnectRemoteServer();
    return ConnectRemoteServer(ip, port);
}

int ProtocolControl::SendProtocolPacket(unsigned char command, const char* payload, int length) {
    if (!m_bConnected) return -1;
    if (length < 0 || length > camwire::kMaxPayload || (length > 0 && !payload)) return -1;
    std::memset(m_sendBuf, 0, sizeof m_sendBuf);
    camwire::putHeader(m_sendBuf, command, camwire::kHeaderSize + length, m_sessionId);
    m_loginToken = 0;
    if (length > 0) std::memcpy(m_sendBuf + camwire::kHeaderSize, payload, length);
    DebugTrace("send %02x\n", command);
    int sent = Socket::send(m_socket, m_sendBuf, camwire::kHeaderSize + length);
    if (sent < 0) {
        closeSocket();
        return -1;
    }
    return sent;
}

int ProtocolControl::RecvProtocolPacket(unsigned char command, char* data, int length) {
    using namespace camwire;
    if (!m_bConnected) return -1;
    if (length < -1 || length > kMaxReplyData) return -1;
    std::memset(m_recvBuf, 0, sizeof m_recvBuf);
    int n = Socket::recv(m_socket, m_recvBuf, sizeof m_recvBuf);
    auto* bytes = reinterpret_cast<const unsigned char*>(m_recvBuf);
    DebugTrace("recv %02x\n", bytes[header::command]);
    if (n <= 0) {
        int error = n == 0 ? 0 : Socket::lastError();
        closeSocket();
        DebugTrace("recv %d\n", error);
        return -1;
    }
    int s = 0;
    if (length != 0 && bytes[0] == kMarker && bytes[1] == CmdNoticeA3) {
        m_replyStatus = bytes[notice::status];
        if (m_replyStatus == 1) {
            // Never more than the caller's buffer holds.
            const int take = length > 0 && length < notice::dataSize ? length : notice::dataSize;
            std::memcpy(data, m_recvBuf + notice::data, take);
            return 1;
        }
        s = notice::replyOffset;
    }
    if (bytes[s] != kMarker || bytes[s + 1] != command) return 0;
    const int m = n - s;
    if (command == CmdLoginChallenge) {
        if (m < kHeaderSize + length) return 0;
        m_loginToken = getU32(bytes + s + header::reserved);
        std::memcpy(data, m_recvBuf + s + kHeaderSize, length);
        return n;
    }
    if (m < kHeaderSize + length && m != kHeaderSize + 1 && length != -1) return 0;
    m_replyStatus = bytes[s + header::status];
    if (m_replyStatus != 1) return n;
    const int from = s + header::data;
    if (length > 0) {
        // Bytes that did not arrive read as 0; the buffer ends at kBufferSize.
        int available = kBufferSize - from;
        int take = length < available ? length : available;
        std::memcpy(data, m_recvBuf + from, take);
        if (take < length) std::memset(data + take, 0, length - take);
    } else if (length == -1 && m > header::data) {
        std::memcpy(data, m_recvBuf + from, m - header::data);
    }
    return n;
}

int ProtocolControl::SendAndRecvProtocolPacket(unsigned char command, const char* payload, int payloadLength,
                                               char* data, int length) {
    if (!m_bConnected) return -1;
    if (payloadLength < 0 || payloadLength > camwire::kMaxPayload) return -1;
    if (length < -1 || length > camwire::kMaxReplyData || (length != 0 && !data)) return -1;
    DebugTrace("WaitForSingleObject(m_hSocketEvent, INFINITE) SendAndRecvProtocolPacket\n");
    int r;
    {
        camwire::EventLock exchange(*m_hSocketEvent);
        DebugTrace("WaitForSingleObject(m_hSocketEvent, INFINITE) SendAndRecvProtocolPacket OK\n");
        r = SendProtocolPacket(command, payload, payloadLength);
        if (r > 0) r = RecvProtocolPacket(command, data, length);
        DebugTrace("before release m_hSocketEvent SendAndRecvProtocolPacket\n");
    }
    DebugTrace("after release m_hSocketEvent SendAndRecvProtocolPacket\n");
    return r;
}

int ProtocolControl::CleanConnect() {
    m_bUpdating = false;
    m_bStopThread = true;
    m_hSocketEvent->set();
    m_hExitEvent->set();
    if (m_hActiveThread) m_hActiveThread->join();
    resetSession();
    return 0;
}

void ProtocolControl::setTimeout(int ms) { Socket::setReceiveTimeout(m_socket, ms); }
