#include <sys/socket.h>
#include <sys/time.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "CallWithin.h"
#include "SessionFixture.h"
#include "SimNetwork.h"
#include "platform/Socket.h"
#include "platform/Trace.h"

namespace {

using sim::Bytes;

Bytes header(uint8_t command, size_t total) {
    Bytes b(14);
    b[0] = 0x81;
    b[1] = command;
    sim::putU32(b, 2, uint32_t(total));
    return b;
}

Bytes reply(uint8_t command, int status, const Bytes& data) {
    Bytes b = header(command, 15 + data.size());
    b.push_back(uint8_t(status));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes counting(size_t n, uint8_t from = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(from + i);
    return b;
}

Bytes notice(int status) {
    Bytes b = header(0xA3, status == 1 ? 22 : 15);
    b.push_back(uint8_t(status));
    if (status == 1) b.insert(b.end(), {0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6});
    return b;
}

constexpr size_t kCallerBuffer = 1009;

struct ReplyCase {
    const char* name;
    int length;  // expected data length L
    Bytes wire;  // what the camera sends in one piece
    int result;
    int status;  // m_replyStatus afterwards (starts at 7)
    Bytes data;  // the caller's buffer afterwards (prefilled with 0xEE)
};

std::vector<ReplyCase> replyCases() {
    const Bytes record = counting(47);
    Bytes record46 = Bytes(record.begin(), record.begin() + 46);
    Bytes record46zero = record46;
    record46zero.push_back(0);
    return {
        {"15-byte reply gives zero data", 47, reply(0x50, 1, {}), 15, 1, Bytes(47, 0)},
        {"61-byte network reply, last byte reads 0", 47, reply(0x50, 1, record46), 61, 1, record46zero},
        {"full 62-byte network reply", 47, reply(0x50, 1, record), 62, 1, record},
        {"too short for the data", 47, reply(0x50, 1, counting(10)), 0, 7, Bytes(47, 0xEE)},
        {"wrong command byte", 47, reply(0x51, 1, record), 0, 7, Bytes(47, 0xEE)},
        {"wrong marker", 47,
         [&] {
             Bytes b = reply(0x50, 1, record);
             b[0] = 0x80;
             return b;
         }(),
         0, 7, Bytes(47, 0xEE)},
        {"status 0 copies nothing", 47, reply(0x50, 0, record), 62, 0, Bytes(47, 0xEE)},
        {"notice with status 1 is the answer", 47, notice(1), 1, 1,
         concat({0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}, Bytes(41, 0xEE))},
        {"notice with status 2, then a 15-byte reply", 47, concat(notice(2), reply(0x50, 1, {})), 30, 1, Bytes(47, 0)},
        {"notice with status 2, then a full reply", 47, concat(notice(2), reply(0x50, 1, record)), 77, 1, record},
        {"notice with status 2, then a wrong reply", 47, concat(notice(2), reply(0x51, 1, record)), 0, 2,
         Bytes(47, 0xEE)},
        {"notice for a command without data", 0, notice(1), 0, 7, Bytes(47, 0xEE)},
        // The whole caller's buffer: the reply's 300 bytes, then the marker left as it was.
        {"variable length copies only the reply's data", -1, reply(0x50, 1, counting(300)), 315, 1,
         concat(counting(300), Bytes(kCallerBuffer - 300, 0xEE))},
    };
}

class ReplyParsing : public SessionFixture {};

TEST_F(ReplyParsing, TableOfReplies) {
    connectAndLogin();
    for (const auto& c : replyCases()) {
        SCOPED_TRACE(c.name);
        answerWith(0x50, c.wire);
        session.m_replyStatus = 7;
        std::vector<char> data(kCallerBuffer, char(0xEE));
        int r = session.SendAndRecvProtocolPacket(0x50, nullptr, 0, data.data(), c.length);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(session.m_replyStatus, c.status);
        EXPECT_EQ(Bytes(data.begin(), data.begin() + c.data.size()), c.data);
        EXPECT_TRUE(session.m_bConnected);
    }
}

TEST_F(ReplyParsing, StatusIsNotResetBeforeAnExchange) {
    connectAndLogin();
    char data[47];
    answerWith(0x50, reply(0x50, 2, {}));
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x50, nullptr, 0, data, 47), 15);
    EXPECT_EQ(session.m_replyStatus, 2);
    answerWith(0x50, reply(0x51, 1, {}));
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x50, nullptr, 0, data, 47), 0);
    EXPECT_EQ(session.m_replyStatus, 2) << "a rejected reply keeps the previous status";
}

TEST_F(ReplyParsing, SimulatorFaultsReachTheCaller) {
    connectAndLogin();
    char data[112];
    sim::SimFaults f;
    f.command = 0x49;
    f.noticeStatus = 2;
    camera.setFaults(f);
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112), 15 + 127);
    EXPECT_STREQ(data, "SimCam");
    f.noticeStatus = 0;
    f.wrongCommand = true;
    camera.setFaults(f);
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112), 0);
    f.wrongCommand = false;
    f.truncateTo = 40;
    camera.setFaults(f);
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112), 0) << "short reply";
    EXPECT_TRUE(session.m_bConnected);
}

TEST_F(ReplyParsing, ChallengeReplyOf21BytesIsIncomplete) {
    connect();
    Bytes challenge = concat(header(0x20, 22), counting(7));
    sim::putU32(challenge, 10, 0xCAFE);
    answerWith(0x20, challenge);
    char data[8];
    std::memset(data, 0x55, sizeof data);
    ASSERT_GT(session.SendProtocolPacket(0x20, nullptr, 0), 0);
    EXPECT_EQ(session.RecvProtocolPacket(0x20, data, 8), 0);
    EXPECT_EQ(session.m_loginToken, 0u);
    EXPECT_EQ(Bytes(data, data + 8), Bytes(8, 0x55));

    challenge.push_back(8);
    answerWith(0x20, challenge);
    ASSERT_GT(session.SendProtocolPacket(0x20, nullptr, 0), 0);
    EXPECT_EQ(session.RecvProtocolPacket(0x20, data, 8), 22);
    EXPECT_EQ(session.m_loginToken, 0xCAFEu);
    EXPECT_EQ(Bytes(data, data + 8), counting(8));
}

class Session : public SessionFixture {
protected:
    // The camera answers 0x49 after delayMs; one exchange of it into data.
    int exchangeAnsweredAfter(int delayMs, char (&data)[112]) {
        sim::SimFaults f;
        f.command = 0x49;
        f.delayMs = delayMs;
        camera.setFaults(f);
        return session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112);
    }
};

TEST_F(Session, PacketsCarryHeaderAndPayload) {
    connectAndLogin();
    const char payload[] = "\x01\x02\x03";
    char data[1];
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0xC5, payload, 1, data, 0), 15);
    const auto seen = camera.snapshot();
    const auto& packets = seen.received;
    ASSERT_FALSE(packets.empty());
    const auto& p = packets.back();
    EXPECT_EQ(p.bytes, (Bytes{0x81, 0xC5, 15, 0, 0, 0, uint8_t(session.m_sessionId), uint8_t(session.m_sessionId >> 8),
                              0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(seen.factoryResets, 1);
}

TEST_F(Session, HeaderFieldsAsLiteralBytes) {
    connect();
    session.m_sessionId = 0x0A0B0C0D;
    const std::vector<char> payload(300, 'p');
    ASSERT_EQ(session.SendProtocolPacket(0x75, payload.data(), 300), 314);
    ASSERT_TRUE(eventually([&] { return camera.snapshot().countReceived(0x75) == 1; }));
    const Bytes bytes = camera.snapshot().received.back().bytes;
    // Length 314 = 0x013A and the session number, least significant byte first.
    const Bytes expected{0x81, 0x75, 0x3A, 0x01, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 14), expected);
}

TEST_F(Session, NeverConnectedExchangeTouchesNothing) {
    char data[8];
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 8), -1);
    EXPECT_TRUE(TraceCapture::lines().empty());
    EXPECT_EQ(session.CleanConnect(), 0);
    EXPECT_EQ(session.CleanConnect(), 0);
    connect();
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 8), 127) << "lock is still free";
}

TEST_F(Session, ExchangeTracesLockAndBytes) {
    connect();
    char data[112];
    TraceCapture::clear();
    ASSERT_GT(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112), 0);
    EXPECT_EQ(
        TraceCapture::lines(),
        (std::vector<std::string>{"WaitForSingleObject(m_hSocketEvent, INFINITE) SendAndRecvProtocolPacket\n",
                                  "WaitForSingleObject(m_hSocketEvent, INFINITE) SendAndRecvProtocolPacket OK\n",
                                  "send 49\n", "recv 49\n", "before release m_hSocketEvent SendAndRecvProtocolPacket\n",
                                  "after release m_hSocketEvent SendAndRecvProtocolPacket\n"}));
}

TEST_F(Session, TraceLinesAreCutAt1023Characters) {
    std::string longText(2000, 'x');
    camwire::DebugTrace("%s", longText.c_str());
    auto lines = TraceCapture::lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 1023u);
}

TEST_F(Session, ConnectWhileConnectedKeepsTheOldConnection) {
    connect();
    EXPECT_EQ(session.ConnectRemoteServer("127.0.0.99", 7000), 0);
    EXPECT_STREQ(session.m_serverIp, kAddress);
    EXPECT_EQ(session.m_serverPort, kPort);
    EXPECT_TRUE(eventually([&] { return camera.snapshot().connectionsAccepted == 1; }));
}

TEST_F(Session, FailedConnectsSaveTheAddress) {
    const int startups = camwire::Socket::activeStartups();
    EXPECT_EQ(session.ConnectRemoteServer("127.0.0.99", 6087), -1) << "nothing listens there";
    EXPECT_STREQ(session.m_serverIp, "127.0.0.99");
    EXPECT_FALSE(session.m_bConnected);
    EXPECT_EQ(session.ConnectRemoteServer("localhost", 6087), -1) << "no name lookup";
    EXPECT_EQ(camwire::Socket::activeStartups(), startups);

    connect();
    EXPECT_EQ(session.ReConnectRemoteServer("127.0.0.98", 6087), -1);
    EXPECT_FALSE(session.m_bConnected);
    EXPECT_STREQ(session.m_serverIp, "127.0.0.98");
    EXPECT_EQ(session.m_replyStatus, 3);
    EXPECT_EQ(camwire::Socket::activeStartups(), startups);
}

struct ConnectWaitCase {
    const char* name;
    int connectWaitMs;  // 0: the product's
};

void PrintTo(const ConnectWaitCase& c, std::ostream* out) { *out << c.name; }

class ConnectWait : public Session, public ::testing::WithParamInterface<ConnectWaitCase> {};

// A camera that takes no connection and answers no attempt: the connect uses its whole wait, no other.
TEST_P(ConnectWait, SilentCameraUsesTheWholeConnectWait) {
    if (GetParam().connectWaitMs) shorten(&camwire::Timeouts::connectWaitMs, GetParam().connectWaitMs);
    const int waitMs = camwire::timeouts().connectWaitMs;
    sim::SimCamera silent("127.0.0.3");
    silent.setSilent(true);
    ASSERT_TRUE(silent.start());
    const auto begin = std::chrono::steady_clock::now();
    bool inTime = false;
    // A camera that is gone refuses the next attempt of the connect.
    const int result = callWithin([&] { return session.ConnectRemoteServer("127.0.0.3", 6087); }, waitMs + 3000,
                                  [&] { silent.stop(); }, &inTime);
    ASSERT_TRUE(inTime) << "still connecting 3 s after the connect wait of " << waitMs << " ms";
    EXPECT_EQ(result, -1);
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), waitMs);
    EXPECT_TRUE(silent.snapshot().connections.empty());
}

// The shortened wait differs from every other limit.
INSTANTIATE_TEST_SUITE_P(Waits, ConnectWait,
                         ::testing::Values(ConnectWaitCase{"Product", 0}, ConnectWaitCase{"Shortened", 1200}),
                         [](const ::testing::TestParamInfo<ConnectWaitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Session, AnswerLateButWithinTheLimitSucceeds) {
    shorten(&camwire::Timeouts::exchangeMs, 14000);  // the answer that is too late below comes at a quarter of it
    connectAndLogin();
    char data[112];
    EXPECT_EQ(exchangeAnsweredAfter(3500, data), 127);
    EXPECT_STREQ(data, "SimCam");
    EXPECT_TRUE(session.m_bConnected);
}

TEST_F(Session, LateAnswerDisconnects) {
    connectAndLogin();
    timeval limit{};
    socklen_t size = sizeof limit;
    ASSERT_EQ(getsockopt(session.m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, &size), 0);
    EXPECT_EQ(limit.tv_sec * 1000 + limit.tv_usec / 1000, 3000);
    ASSERT_EQ(getsockopt(session.m_socket, SOL_SOCKET, SO_SNDTIMEO, &limit, &size), 0);
    EXPECT_EQ(limit.tv_sec * 1000 + limit.tv_usec / 1000, 3000);
    char data[112];
    EXPECT_EQ(exchangeAnsweredAfter(3500, data), -1);
    EXPECT_FALSE(session.m_bConnected);
    EXPECT_FALSE(session.m_bLoggedIn);
    const int before = camera.snapshot().countReceived(0x49);
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112), -1);
    EXPECT_EQ(camera.snapshot().countReceived(0x49), before) << "nothing sent while disconnected";
}

TEST_F(Session, ClosedConnectionDisconnectsAndAllowsARealLogin) {
    connectAndLogin();
    sim::SimFaults f;
    f.command = 0x50;
    f.close = true;
    camera.setFaults(f);
    char data[47];
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x50, nullptr, 0, data, 47), -1);
    EXPECT_FALSE(session.m_bConnected);
    EXPECT_FALSE(session.m_bLoggedIn);
    EXPECT_TRUE(TraceCapture::count("recv 0\n") >= 1);
    camera.setFaults({});
    connectAndLogin();
    EXPECT_EQ(camera.snapshot().logins, 2);
    EXPECT_GT(session.SendAndRecvProtocolPacket(0x50, nullptr, 0, data, 47), 0);
}

TEST_F(Session, DisconnectResetsTheSession) {
    connectAndLogin();
    EXPECT_EQ(session.DisConnectRemoteServer(), 0);
    EXPECT_FALSE(session.m_bConnected);
    EXPECT_FALSE(session.m_bLoggedIn);
    EXPECT_EQ(session.m_sessionId, 0u);
    EXPECT_EQ(session.m_replyStatus, 3);
    EXPECT_STREQ(session.m_serverIp, kAddress);
}

TEST_F(Session, LimitsOfTheBuffersAreRefusedBeforeSending) {
    connectAndLogin();
    std::vector<char> big(1011, 'a'), data(1010);
    const size_t before = camera.snapshot().received.size();
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x75, big.data(), 1011, data.data(), 0), -1);
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x74, nullptr, 0, data.data(), 1010), -1);
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x74, nullptr, 0, data.data(), -2), -1);
    EXPECT_EQ(camera.snapshot().received.size(), before);
    EXPECT_TRUE(session.m_bConnected);
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x75, big.data(), 1010, data.data(), 0), 15);
    EXPECT_EQ(camera.snapshot().importedText, std::string(1010, 'a'));
    EXPECT_NE(session.SendAndRecvProtocolPacket(0x74, nullptr, 0, data.data(), 1009), -1);
    EXPECT_EQ(camera.snapshot().countReceived(0x74), 1) << "the largest data length is sent";

    ProtocolControl other;
    EXPECT_EQ(other.ConnectRemoteServer(std::string(33, '1').c_str(), 6087), -1);
    EXPECT_STREQ(other.m_serverIp, "");
    const std::string longest(32, '1');
    EXPECT_EQ(other.ConnectRemoteServer(longest.c_str(), 6087), -1) << "no dotted address";
    EXPECT_EQ(other.m_serverIp, longest) << "the longest address text is saved";
}

TEST_F(Session, LargestDataBehindANoticeStaysInsideTheBuffer) {
    connectAndLogin();
    // A full receive: notice (15), reply header and status (15), 994 data bytes. L = 995 is the
    // largest that counts as complete there; its last byte lies past the receive buffer.
    answerWith(0x74, concat(notice(2), reply(0x74, 1, Bytes(1024 - 30, 'z'))));
    std::vector<char> data(1009, 0x11);
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x74, nullptr, 0, data.data(), 995), 1024);
    EXPECT_TRUE(std::string(data.data(), 994) == std::string(994, 'z'));
    EXPECT_EQ(data[994], 0);
    EXPECT_EQ(data[995], 0x11);
}

TEST_F(Session, CopyAssignmentSharesTheHandles) {
    {
        ProtocolControl copy;
        copy = session;
        EXPECT_EQ(copy.m_hSocketEvent, session.m_hSocketEvent);
        EXPECT_EQ(copy.m_replyStatus, 3);
    }
    connect();
    char data[112];
    EXPECT_GT(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112), 0) << "the lock outlived the copy";
}

}  // namespace

// A status-1 notice carries 6 data bytes; a caller's buffer of fewer must not be overrun.
TEST_F(SessionFixture, NoticeDataStaysInsideAShortBuffer) {
    answerWith(0x48, sim::Bytes{0x81, 0xA3, 0x16, 0,    0,    0,    0,    0,    0,    0,    0,
                                0,    0,    0,    0x01, 0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6});
    connect();
    char reply[8];
    std::memset(reply, 'x', sizeof reply);
    EXPECT_EQ(session.SendAndRecvProtocolPacket(0x48, nullptr, 0, reply, 2), 1);
    EXPECT_EQ(std::string(reply, sizeof reply), std::string("\xA1\xA2xxxxxx", 8));
}
