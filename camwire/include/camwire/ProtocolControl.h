#pragma once
// One client session with one camera on TCP (the program uses port 6087).

#include <atomic>
#include <cstdint>

#include "camwire/Export.h"
#include "camwire/ProtocolRecords.h"

namespace camwire {
class AutoResetEvent;
class Thread;
}  // namespace camwire

// The int base makes every value well-defined: values outside the list act as PtzStop.
enum PtzType : int {
    PtzPanNegative = 0,
    PtzPanPositive = 1,
    PtzTiltPositive = 2,
    PtzTiltNegative = 3,
    PtzStop = 4,
    PtzAdPlus1 = 5,
    PtzAePlus1 = 6,
    PtzAePlus2 = 7,
    PtzAePlus0 = 8,
};

class CAMWIRE_EXPORT ProtocolControl {
public:
    ProtocolControl();
    ~ProtocolControl();
    ProtocolControl& operator=(const ProtocolControl& other);
    ProtocolControl(const ProtocolControl&) = delete;

    static int ActiveThread(void* object);
    int CheckActivePacket();
    int CleanConnect();
    int ConnectRemoteServer(const char* ip, unsigned short port);
    int DisConnectRemoteServer();
    int GetPTZCurrentPos(short* pan, short* tilt);
    int LoginRemoteServer(const char* user, const char* password);
    int PTZCtrl(PtzType type, unsigned char speed);
    int ReConnectRemoteServer(const char* ip, unsigned short port);
    int RecvProtocolPacket(unsigned char command, char* data, int length);
    int SendAndRecvProtocolPacket(unsigned char command, const char* payload, int payloadLength, char* data,
                                  int length);
    int SendProtocolPacket(unsigned char command, const char* payload, int length);
    int SetLBTactics(int value);
    int SetPTZCurrentPos(short pan, short tilt);
    int UpdateSystem(const char* path);
    int sendResetIOCmd(unsigned char command);
    int sendUpdateCmd(const char* packet, int length, unsigned char flags);
    void setTimeout(int ms);

    // Members in wire-protocol order; users read m_replyStatus after an exchange.
    //
    // Threads: the caller's thread runs the calls above; after the first login the keep-alive thread
    // (ActiveThread) runs one check every period. Both take the exchange lock m_hSocketEvent for every
    // use of the socket and the buffers, so exchanges never interleave on the wire. Under that lock the
    // keep-alive thread touches m_sendBuf, m_recvBuf, m_socket, m_sessionId and, when it reconnects,
    // m_serverIp, m_serverPort, m_userName and m_password. Without the lock it reads and writes only
    // the atomic flags and counters (m_bConnected, m_bLoggedIn, m_bStopThread, m_activeFailCount,
    // m_bUpdating, m_replyStatus) and waits on m_hExitEvent.
    char m_sendBuf[camwire::kBufferSize];           // the packet being sent
    char m_recvBuf[camwire::kBufferSize];           // the last receive, cleared before each
    int m_socket;                                   // socket descriptor, -1 when none
    uint32_t m_sessionId;                           // drawn at each login, sent in every header
    uint32_t m_loginToken;                          // from the challenge reply; 0 after any other send
    std::atomic<bool> m_bConnected;                 // a connection is open
    std::atomic<bool> m_bLoggedIn;                  // the last login was accepted
    camwire::Thread* m_hActiveThread;               // keep-alive thread, null until the first login
    char m_serverIp[camwire::kMaxAddressText + 1];  // address of the last connect, for the re-login
    uint16_t m_serverPort;                          // port of the last connect
    char m_userName[camwire::kMaxAccountText + 1];  // account of the last login, for the re-login
    char m_password[camwire::kMaxAccountText + 1];
    camwire::AutoResetEvent* m_hSocketEvent;  // exchange lock, signalled while free
    camwire::AutoResetEvent* m_hExitEvent;    // wakes the keep-alive thread
    std::atomic<bool> m_bStopThread;          // asks the keep-alive thread to end
    std::atomic<int32_t> m_activeFailCount;   // failed checks not yet made up; over 3 the thread reconnects
    std::atomic<bool> m_bUpdating;            // an upload runs: the keep-alive thread skips its checks
    std::atomic<uint8_t> m_replyStatus;       // status byte of the last reply, 3 when idle
    int32_t m_updateAckTimeout;               // wait for the first chunk's answer, in ms

private:
    void closeSocket();
    void resetSession();
    bool startKeepAlive();
    int exchangeLogin(const char* user, const char* password);
    int checkActiveLocked();
    void keepAlivePeriod();

    // How a camera-movement or auxiliary exchange ended.
    enum class AuxStep { Done, NoSession, FirstSendFailed, LaterSendFailed, ReceiveFailed };
    AuxStep auxExchange(unsigned char command, const char* payload, int payloadLength, int sends, unsigned char* reply);
};

static_assert(sizeof(std::atomic<bool>) == 1, "flags are one byte wide");
static_assert(sizeof(std::atomic<int32_t>) == 4, "counters are four bytes wide");
static_assert(sizeof(std::atomic<uint8_t>) == 1, "status is one byte wide");
