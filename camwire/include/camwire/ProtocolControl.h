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

// Every member returns 0 for success and -1 for failure unless its line says otherwise. A send or
// receive error closes the socket and marks the session disconnected. A command counts as accepted
// only when the exchange returned a positive length and m_replyStatus is 1 afterwards.
// Call CleanConnect before destruction whenever a session was opened: the destructor releases nothing.
class CAMWIRE_EXPORT ProtocolControl {
public:
    ProtocolControl();
    ~ProtocolControl();
    // Copies every member; both objects then share the socket, the events and the keep-alive thread.
    ProtocolControl& operator=(const ProtocolControl& other);
    ProtocolControl(const ProtocolControl&) = delete;

    // Body of the keep-alive thread (object is the session); returns 0 once asked to stop.
    static int ActiveThread(void* object);
    // One keep-alive exchange: 0 when the camera echoed it, -1 otherwise (also when not logged in).
    int CheckActivePacket();
    // Stops and joins the keep-alive thread and closes the socket; always 0.
    int CleanConnect();
    // Opens the TCP connection within the connect wait; 0 also when already connected. ip is the
    // dotted form of at most 32 characters.
    int ConnectRemoteServer(const char* ip, unsigned short port);
    // Closes the socket and forgets the login; always 0. The keep-alive thread keeps running.
    int DisConnectRemoteServer();
    // Movement commands: 0 when the camera answered, -1 otherwise (with the alert box where it fails).
    int GetPTZCurrentPos(short* pan, short* tilt);
    // The challenge login; user and password at most 8 characters. 0 when accepted (the first accepted
    // login starts the keep-alive thread), -1 when refused or when the connection failed: after a
    // refusal the connection stays open and m_replyStatus holds the camera's status.
    int LoginRemoteServer(const char* user, const char* password);
    int PTZCtrl(PtzType type, unsigned char speed);
    // DisConnectRemoteServer, then ConnectRemoteServer.
    int ReConnectRemoteServer(const char* ip, unsigned short port);
    // Reads one reply to command into data: the bytes received, 0 for a reply of another command or
    // too short, 1 for a status-1 notice in its place, -1 on a receive error. length is the reply data
    // expected, -1 for a variable-length reply (data must then hold kMaxReplyData bytes).
    int RecvProtocolPacket(unsigned char command, char* data, int length);
    // One request and its reply under the exchange lock: the result of RecvProtocolPacket, or -1
    // when the request could not be sent.
    int SendAndRecvProtocolPacket(unsigned char command, const char* payload, int payloadLength, char* data,
                                  int length);
    // Sends one packet of at most kMaxPayload payload bytes: the bytes sent, -1 on failure. The caller
    // holds the exchange lock.
    int SendProtocolPacket(unsigned char command, const char* payload, int length);
    int SetLBTactics(int value);
    int SetPTZCurrentPos(short pan, short tilt);
    // Uploads the file in chunks; 0 when the camera accepted the last one.
    int UpdateSystem(const char* path);
    // Sends a command without payload and waits for its acknowledgement: the bytes sent when a
    // matching reply came (its status in m_replyStatus), 0 when none came, -1 on a socket error.
    int sendResetIOCmd(unsigned char command);
    // One upload chunk and its acknowledgement: 0 when the camera accepted it.
    int sendUpdateCmd(const char* packet, int length, unsigned char flags);
    // Receive limit of the open socket, in ms.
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
