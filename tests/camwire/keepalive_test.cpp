#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "SessionFixture.h"
#include "platform/Thread.h"

namespace {

using sim::Bytes;

class KeepAlive : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        shorten(&camwire::Timeouts::keepAlivePeriodMs, 40);
    }
    // Keep-alives answered with another command byte, or by the camera closing the connection.
    void failKeepAlives(bool sim::SimFaults::*fault = &sim::SimFaults::wrongCommand) {
        sim::SimFaults f;
        f.command = CmdKeepAlive;
        f.*fault = true;
        camera.setFaults(f);
    }
    void echoKeepAlives() { camera.setFaults(sim::SimFaults{}); }
    // Answers the keep-alives in the order they arrive, on any connection: '+' with the echo, '-' with
    // another command byte; every one after the script with another command byte.
    void scriptKeepAlives(const std::string& script) {
        auto checks = std::make_shared<std::atomic<size_t>>(0);
        camera.setHandler(
            CmdKeepAlive, [script, checks](sim::SimLink& link, const sim::SimPacket& packet, const Bytes&) {
                const size_t check = (*checks)++;
                const bool echo = check < script.size() && script[check] == '+';
                Bytes reply{0x81, uint8_t(echo ? CmdKeepAlive : CmdKeepAlive + 1), 10, 0, 0, 0, 0, 0, 0, 0};
                sim::putU32(reply, 6, packet.session);
                link.sendRaw(reply);
            });
    }
    // The keep-alives the camera received before the given login challenge (1 for the first).
    int keepAlivesBeforeChallenge(int challenge) {
        int keepAlives = 0;
        for (const auto& p : camera.snapshot().received) {
            if (p.command == CmdLoginChallenge && --challenge == 0) break;
            keepAlives += p.command == CmdKeepAlive;
        }
        return keepAlives;
    }
    // The seconds line ("%lf\n") that follows every wait of the keep-alive thread.
    static int periodsTraced() {
        int periods = 0;
        for (const auto& line : TraceCapture::lines())
            periods += line.size() > 1 && line.find_first_not_of("0123456789.") == line.size() - 1;
        return periods;
    }
};

// Stops the keep-alive checks after the first failure, as an upload would, so that a test sees the
// session as that failure left it. The trace lines still reach TraceCapture.
class HoldAfterFirstFailure {
public:
    explicit HoldAfterFirstFailure(ProtocolControl& session) {
        held() = &session;
        camwire::setTraceSink(&sink);
    }
    ~HoldAfterFirstFailure() {
        camwire::setTraceSink(&TraceCapture::add);
        held() = nullptr;
    }
    HoldAfterFirstFailure(const HoldAfterFirstFailure&) = delete;
    HoldAfterFirstFailure& operator=(const HoldAfterFirstFailure&) = delete;

private:
    static std::atomic<ProtocolControl*>& held() {
        static std::atomic<ProtocolControl*> session{nullptr};
        return session;
    }
    // Runs on the keep-alive thread before the failure is counted.
    static void sink(const char* line) {
        TraceCapture::add(line);
        if (std::strcmp(line, "CheckActivePacket failed\n") != 0) return;
        if (ProtocolControl* session = held().exchange(nullptr)) session->m_bUpdating = true;
    }
};

TEST_F(KeepAlive, PacketIsTenBytesWithTheSessionNumber) {
    connectAndLogin();
    ASSERT_TRUE(eventually([&] { return TraceCapture::count("CheckActivePacket success\n") >= 2; }));
    for (const auto& p : camera.snapshot().received) {
        if (p.command != 0x30) continue;
        Bytes expected{0x81, 0x30, 10, 0, 0, 0, 0, 0, 0, 0};
        sim::putU32(expected, 6, session.m_sessionId);
        EXPECT_EQ(p.bytes, expected);
    }
    EXPECT_EQ(session.m_activeFailCount, 0);
}

struct NetFailureCase {
    const char* name;
    bool sim::SimFaults::*fault;
    bool connectionStays;  // a silent camera's check ends by the receive time-out, which closes the socket
};

class NetFailure : public KeepAlive, public ::testing::WithParamInterface<NetFailureCase> {};

TEST_P(NetFailure, ConnectionStaysUntilTheFourthReconnectsAndLogsIn) {
    shorten(&camwire::Timeouts::exchangeMs, 150);  // unlike the period
    connectAndLogin();
    TraceCapture::clear();
    {
        HoldAfterFirstFailure hold(session);
        failKeepAlives(GetParam().fault);
        ASSERT_TRUE(eventually([&] { return session.m_activeFailCount == 1; }));
        EXPECT_EQ(TraceCapture::count("CheckActivePacket failed\n"), 1);
        EXPECT_EQ(session.m_bConnected, GetParam().connectionStays) << "only counted: the connection stays open";
        EXPECT_EQ(session.m_bLoggedIn, GetParam().connectionStays);
    }
    session.m_bUpdating = false;
    // Until the echo is back, the new connection fails its checks too and may be followed by a third.
    ASSERT_TRUE(eventually([&] {
        const auto seen = camera.snapshot();
        return seen.connectionsAccepted >= 2 && seen.logins >= 2;
    }));
    echoKeepAlives();
    // The new login's challenge follows the fourth failure, not an earlier one.
    auto lines = TraceCapture::lines();
    int failures = 0;
    for (const auto& line : lines) {
        if (line == "CheckActivePacket failed\n") ++failures;
        if (line == "send 20\n") break;
    }
    EXPECT_EQ(failures, 4);
    ASSERT_TRUE(eventually([&] { return session.m_bLoggedIn && session.m_activeFailCount == 0; }));
    EXPECT_EQ(camera.snapshot().user, "admin");
}

INSTANTIATE_TEST_SUITE_P(Answers, NetFailure,
                         ::testing::Values(NetFailureCase{"WrongEcho", &sim::SimFaults::wrongCommand, true},
                                           NetFailureCase{"CameraClosesTheConnection", &sim::SimFaults::close, true},
                                           NetFailureCase{"CameraStaysSilent", &sim::SimFaults::silent, false}),
                         [](const ::testing::TestParamInfo<NetFailureCase>& info) {
                             return std::string(info.param.name);
                         });

struct NetCountCase {
    const char* name;
    const char* script;  // the answers to the checks until the new login, as scriptKeepAlives takes them
};

void PrintTo(const NetCountCase& c, std::ostream* out) { *out << c.script; }

class NetCount : public KeepAlive, public ::testing::WithParamInterface<NetCountCase> {};

// An answer takes one failure off the count, never below 0: the session connects and logs in again
// right after the check that brings the count past 3, the script's last.
TEST_P(NetCount, AnswerTakesOneFailureOff) {
    const std::string script = GetParam().script;
    scriptKeepAlives(script);
    connectAndLogin();
    ASSERT_TRUE(eventually([&] { return camera.snapshot().logins >= 2; }, 10000)) << "no new login";
    EXPECT_EQ(keepAlivesBeforeChallenge(2), int(script.size()));
    EXPECT_GE(camera.snapshot().connectionsAccepted, 2) << "on a new connection";
}

INSTANTIATE_TEST_SUITE_P(Answers, NetCount,
                         ::testing::Values(NetCountCase{"ThreeFailedOneAnsweredTwoFailed", "---+--"},
                                           NetCountCase{"AnsweredTwiceThenFourFailed", "++----"},
                                           NetCountCase{"AnsweredAfterEachTwoFailed", "--+--+--"}),
                         [](const ::testing::TestParamInfo<NetCountCase>& info) {
                             return std::string(info.param.name);
                         });

// One period's wait before each check, and its own limit, no other.
TEST_F(KeepAlive, ChecksComeOnePeriodApart) {
    constexpr int kPeriodMs = 170;
    shorten(&camwire::Timeouts::keepAlivePeriodMs, kPeriodMs);
    connectAndLogin();
    const auto loggedIn = std::chrono::steady_clock::now();
    ASSERT_TRUE(eventually([&] { return camera.snapshot().countReceived(CmdKeepAlive) >= 3; }));
    const auto took = std::chrono::steady_clock::now() - loggedIn;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 3 * kPeriodMs);
}

TEST_F(KeepAlive, SuccessLowersTheCountToZeroOnly) {
    connectAndLogin();
    failKeepAlives();
    ASSERT_TRUE(eventually([&] { return session.m_activeFailCount >= 2; }));
    echoKeepAlives();
    ASSERT_TRUE(eventually([&] { return session.m_activeFailCount == 0; }));
    const int successes = TraceCapture::count("CheckActivePacket success\n");
    ASSERT_TRUE(eventually([&] { return TraceCapture::count("CheckActivePacket success\n") >= successes + 3; }));
    EXPECT_EQ(session.m_activeFailCount, 0);
    EXPECT_EQ(camera.snapshot().connectionsAccepted, 1);
}

TEST_F(KeepAlive, EchoFollowedByMoreBytesCounts) {
    answerWith(0x30, Bytes{0x81, 0x30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    connectAndLogin();
    ASSERT_TRUE(eventually([&] { return TraceCapture::count("CheckActivePacket success\n") >= 3; }));
    EXPECT_EQ(TraceCapture::count("CheckActivePacket failed\n"), 0);
}

TEST_F(KeepAlive, CameraRestartIsFollowedByReloginWithTheSavedAccount) {
    connectAndLogin();
    camera.reboot(300);
    ASSERT_TRUE(eventually([&] { return camera.snapshot().logins == 2; }, 10000));
    ASSERT_TRUE(eventually([&] { return session.m_bLoggedIn.load(); }));
    char data[112];
    EXPECT_GT(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112), 0);
}

TEST_F(KeepAlive, SilentWhileUpdating) {
    connectAndLogin();
    ASSERT_TRUE(eventually([&] { return camera.snapshot().countReceived(0x30) >= 1; }));
    session.m_bUpdating = true;
    TraceCapture::clear();
    // A check begun before the switch has ended when the next period's wait is traced.
    ASSERT_TRUE(eventually([&] { return periodsTraced() >= 1; }));
    camera.clearReceived();
    ASSERT_TRUE(eventually([&] { return periodsTraced() >= 4; }));  // three periods more
    EXPECT_EQ(camera.snapshot().countReceived(0x30), 0);
    EXPECT_EQ(session.m_activeFailCount, 0);
    session.m_bUpdating = false;
    EXPECT_TRUE(eventually([&] { return camera.snapshot().countReceived(0x30) >= 1; }));
}

TEST_F(KeepAlive, CleanConnectJoinsTheThread) {
    connectAndLogin();
    ASSERT_TRUE(eventually([&] { return camera.snapshot().countReceived(0x30) >= 1; }));
    EXPECT_EQ(session.CleanConnect(), 0);
    EXPECT_FALSE(session.m_hActiveThread->running());
    EXPECT_FALSE(session.m_bConnected);
    EXPECT_TRUE(session.m_bStopThread);
    camera.clearReceived();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(camera.snapshot().countReceived(0x30), 0);
    EXPECT_TRUE(eventually([&] { return camera.snapshot().openLinks == 0; }));
}

TEST_F(KeepAlive, ExchangesAndKeepAlivesShareTheSocket) {
    shorten(&camwire::Timeouts::keepAlivePeriodMs, 1);
    connectAndLogin();
    char data[112];
    EXPECT_TRUE(keepAliveBetween([&] {
        return session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112) == 127 && session.m_replyStatus == 1;
    }));
    EXPECT_EQ(session.m_activeFailCount, 0);
}

}  // namespace

namespace {

TEST_F(KeepAlive, DestroyingALiveSessionStopsItsThreadFirst) {
    {
        ProtocolControl other;
        ASSERT_EQ(other.ConnectRemoteServer(kAddress, kPort), 0);
        ASSERT_EQ(other.LoginRemoteServer("admin", "pass5"), 0);
        ASSERT_TRUE(eventually([&] { return camera.snapshot().countReceived(0x30) >= 1; }));
    }
    EXPECT_TRUE(eventually([&] { return camera.snapshot().openLinks == 0; }));
}

}  // namespace
