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
    int SendAndRecvProtocolPacket(unsigned char command, const char* payload, int payloadLength,
                                  char* data, int length);
    int SendProtocolPacket(unsigned char command, const char* payload, int length);
    int SetLBTactics(int value);
    int SetPTZCurrentPos(short pan, short tilt);
    int UpdateSystem(const char* path);
    int sendResetIOCmd(unsigned char command);
    int sendUpdateCmd(const char* packet, int length, unsigned char flags);
    void setTimeout(int ms);

    // Members in wire-protocol order; users read m_replyStatus after an exchange.
    char m_sendBuf[camwire::kBufferSize];
    char m_recvBuf[camwire::kBufferSize];
    int m_socket;                      // socket descriptor, -1 when none
    uint32_t m_sessionId;
    uint32_t m_loginToken;
    std::atomic<bool> m_bConnected;
    std::atomic<bool> m_bLoggedIn;
    camwire::Thread* m_hActiveThread;  // keep-alive thread, null until the first login
    char m_serverIp[camwire::kMaxAddressText + 1];
    uint16_t m_serverPort;
    char m_userName[camwire::kMaxAccountText + 1];
    char m_password[camwire::kMaxAccountText + 1];
    camwire::AutoResetEvent* m_hSocketEvent;  // exchange lock
    camwire::AutoResetEvent* m_hExitEvent;    // wakes the keep-alive thread
    std::atomic<bool> m_bStopThread;
    std::atomic<int32_t> m_activeFailCount;
    std::atomic<bool> m_bUpdating;
    std::atomic<uint8_t> m_replyStatus;
    int32_t m_updateAckTimeout;

private:
    void lock();
    void unlock();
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
