#include <chrono>
#include <cstring>
#include <ctime>

#include "Md5.h"
#include "Timeouts.h"
#include "camwire/ProtocolControl.h"
#include "platform/AutoResetEvent.h"
#include "platform/EventLock.h"
#include "platform/Socket.h"
#include "platform/Thread.h"
#include "platform/Trace.h"

using camwire::DebugTrace;
using camwire::Socket;

namespace {

constexpr int kChallengeSize = 8;
constexpr int kDigestSize = 16;
constexpr int kDigestReplyData = 35;
// Digest input: user name, challenge and password, each 8 bytes, then a zero.
constexpr int kDigestInputSize = 3 * 8 + 1;

// Seeded with the current second, like the C library's srand(time) and rand().
uint32_t drawSessionNumber() {
    uint32_t next = static_cast<uint32_t>(std::time(nullptr)) * 1103515245u + 12345u;
    return (next / 65536u) % 32768u;
}

bool validAccountText(const char* text) {
    return text && std::strlen(text) <= static_cast<size_t>(camwire::kMaxAccountText);
}

void saveAccountText(char* saved, const char* text) {
    if (text == saved) return;
    std::memset(saved, 0, camwire::kMaxAccountText + 1);
    std::strcpy(saved, text);
}

}  // namespace

int ProtocolControl::LoginRemoteServer(const char* user, const char* password) {
    if (!m_bConnected) return -1;
    if (m_bLoggedIn) return 0;
    if (!validAccountText(user) || !validAccountText(password)) return -1;
    int result;
    {
        camwire::EventLock exchange(*m_hSocketEvent);
        saveAccountText(m_userName, user);
        saveAccountText(m_password, password);
        result = exchangeLogin(m_userName, m_password);
    }
    if (result == 0 && !m_hActiveThread) startKeepAlive();
    return result;
}

// Both exchanges of the login; runs under the exchange lock.
int ProtocolControl::exchangeLogin(const char* user, const char* password) {
    m_sessionId = drawSessionNumber();
    char challenge[kChallengeSize];
    if (SendProtocolPacket(CmdLoginChallenge, nullptr, 0) <= 0) return -1;
    // A status-1 notice in its place answers 1 and fills only 6 bytes: only a whole challenge reply counts.
    if (RecvProtocolPacket(CmdLoginChallenge, challenge, kChallengeSize) < camwire::kHeaderSize + kChallengeSize)
        return -1;

    char input[kDigestInputSize];
    std::memset(input, ' ', kDigestInputSize - 1);
    input[kDigestInputSize - 1] = 0;
    std::memcpy(input, user, std::strlen(user));
    std::memcpy(input + 8, challenge, kChallengeSize);
    std::memcpy(input + 16, password, std::strlen(password));
    unsigned char digest[kDigestSize];
    camwire::MD5Digest(input, digest);

    if (SendProtocolPacket(CmdLoginDigest, reinterpret_cast<const char*>(digest), kDigestSize) <= 0) return -1;
    char scratch[kDigestReplyData];
    if (RecvProtocolPacket(CmdLoginDigest, scratch, kDigestReplyData) <= 0 || m_replyStatus != 1) {
        m_bLoggedIn = false;
        return -1;
    }
    m_bLoggedIn = true;
    return 0;
}

bool ProtocolControl::startKeepAlive() {
    auto* thread = new camwire::Thread;
    if (!thread->start(&ProtocolControl::ActiveThread, this)) {
        camwire::RefCounted::release(thread);
        return false;
    }
    m_hActiveThread = thread;
    return true;
}

int ProtocolControl::CheckActivePacket() {
    if (!m_bConnected || !m_bLoggedIn) return -1;
    DebugTrace("WaitForSingleObject(m_hSocketEvent, INFINITE) CheckActivePacket\n");
    int result;
    {
        camwire::EventLock exchange(*m_hSocketEvent);
        DebugTrace("WaitForSingleObject(m_hSocketEvent, INFINITE) CheckActivePacket OK\n");
        result = checkActiveLocked();
        DebugTrace("before release m_hSocketEvent CheckActivePacket\n");
    }
    DebugTrace("after release m_hSocketEvent CheckActivePacket\n");
    return result;
}

int ProtocolControl::checkActiveLocked() {
    if (!m_bConnected) return -1;
    std::memset(m_sendBuf, 0, sizeof m_sendBuf);
    m_sendBuf[camwire::header::marker] = static_cast<char>(camwire::kMarker);
    m_sendBuf[camwire::header::command] = static_cast<char>(CmdKeepAlive);
    camwire::putU32(m_sendBuf + camwire::header::length, camwire::kKeepAliveSize);
    camwire::putU32(m_sendBuf + camwire::header::session, m_sessionId);
    if (Socket::send(m_socket, m_sendBuf, camwire::kKeepAliveSize) < 0) {
        closeSocket();
        return -1;
    }
    std::memset(m_recvBuf, 0, sizeof m_recvBuf);
    if (Socket::recv(m_socket, m_recvBuf, sizeof m_recvBuf) < 0) {
        closeSocket();
        return -1;
    }
    auto* bytes = reinterpret_cast<const unsigned char*>(m_recvBuf);
    return bytes[0] == camwire::kMarker && bytes[1] == CmdKeepAlive ? 0 : -1;
}

int ProtocolControl::ActiveThread(void* object) {
    auto* session = static_cast<ProtocolControl*>(object);
    while (!session->m_bStopThread) session->keepAlivePeriod();
    return 0;
}

void ProtocolControl::keepAlivePeriod() {
    auto start = std::chrono::steady_clock::now();
    m_hExitEvent->waitFor(camwire::timeouts().keepAlivePeriodMs);
    std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    DebugTrace("%lf\n", waited.count());
    if (!m_bUpdating) {
        if (CheckActivePacket() == 0) {
            DebugTrace("CheckActivePacket success\n");
            int count = m_activeFailCount;
            while (count > 0 && !m_activeFailCount.compare_exchange_weak(count, count - 1)) {
            }
        } else {
            DebugTrace("CheckActivePacket failed\n");
            ++m_activeFailCount;
        }
    }
    if (m_activeFailCount <= 3) return;
    char ip[sizeof m_serverIp], user[sizeof m_userName], password[sizeof m_password];
    unsigned short port;
    {
        camwire::EventLock exchange(*m_hSocketEvent);
        resetSession();
        std::memcpy(ip, m_serverIp, sizeof ip);
        std::memcpy(user, m_userName, sizeof user);
        std::memcpy(password, m_password, sizeof password);
        port = m_serverPort;
    }
    ConnectRemoteServer(ip, port);
    LoginRemoteServer(user, password);
    std::memset(password, 0, sizeof password);
}
