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
    void failKeepAlives(bool fail) {
        sim::SimFaults f;
        f.command = 0x30;
        f.wrongCommand = fail;
        camera.setFaults(f);
    }
};

TEST_F(KeepAlive, PacketIsTenBytesWithTheSessionNumber) {
    connectAndLogin();
    ASSERT_TRUE(eventually([&] { return TraceCapture::count("CheckActivePacket success\n") >= 2; }));
    for (const auto& p : camera.received()) {
        if (p.command != 0x30) continue;
        Bytes expected{0x81, 0x30, 10, 0, 0, 0, 0, 0, 0, 0};
        sim::putU32(expected, 6, session.m_sessionId);
        EXPECT_EQ(p.bytes, expected);
    }
    EXPECT_EQ(session.m_activeFailCount, 0);
}

TEST_F(KeepAlive, FourthNetFailureReconnectsAndLogsIn) {
    connectAndLogin();
    TraceCapture::clear();
    failKeepAlives(true);
    ASSERT_TRUE(eventually([&] { return camera.connectionsAccepted() == 2 && camera.logins() == 2; }));
    failKeepAlives(false);
    // The new login's challenge follows the fourth failure, not an earlier one.
    auto lines = TraceCapture::lines();
    int failures = 0;
    for (const auto& line : lines) {
        if (line == "CheckActivePacket failed\n") ++failures;
        if (line == "send 20\n") break;
    }
    EXPECT_EQ(failures, 4);
    ASSERT_TRUE(eventually([&] { return session.m_bLoggedIn && session.m_activeFailCount == 0; }));
    EXPECT_EQ(camera.user(), "admin");
}

TEST_F(KeepAlive, SuccessLowersTheCountToZeroOnly) {
    connectAndLogin();
    failKeepAlives(true);
    ASSERT_TRUE(eventually([&] { return session.m_activeFailCount >= 2; }));
    failKeepAlives(false);
    ASSERT_TRUE(eventually([&] { return session.m_activeFailCount == 0; }));
    const int successes = TraceCapture::count("CheckActivePacket success\n");
    ASSERT_TRUE(eventually([&] { return TraceCapture::count("CheckActivePacket success\n") >= successes + 3; }));
    EXPECT_EQ(session.m_activeFailCount, 0);
    EXPECT_EQ(camera.connectionsAccepted(), 1);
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
    ASSERT_TRUE(eventually([&] { return camera.logins() == 2; }, 10000));
    ASSERT_TRUE(eventually([&] { return session.m_bLoggedIn.load(); }));
    char data[112];
    EXPECT_GT(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112), 0);
}

TEST_F(KeepAlive, SilentWhileUpdating) {
    connectAndLogin();
    ASSERT_TRUE(eventually([&] { return camera.countReceived(0x30) >= 1; }));
    session.m_bUpdating = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a check in progress ends
    camera.clearReceived();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(camera.countReceived(0x30), 0);
    EXPECT_EQ(session.m_activeFailCount, 0);
    session.m_bUpdating = false;
    EXPECT_TRUE(eventually([&] { return camera.countReceived(0x30) >= 1; }));
}

TEST_F(KeepAlive, CleanConnectJoinsTheThread) {
    connectAndLogin();
    ASSERT_TRUE(eventually([&] { return camera.countReceived(0x30) >= 1; }));
    EXPECT_EQ(session.CleanConnect(), 0);
    EXPECT_FALSE(session.m_hActiveThread->running());
    EXPECT_FALSE(session.m_bConnected);
    EXPECT_TRUE(session.m_bStopThread);
    camera.clearReceived();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(camera.countReceived(0x30), 0);
    EXPECT_TRUE(eventually([&] { return camera.openLinks() == 0; }));
}

TEST_F(KeepAlive, ExchangesAndKeepAlivesShareTheSocket) {
    shorten(&camwire::Timeouts::keepAlivePeriodMs, 1);
    connectAndLogin();
    char data[112];
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112), 127) << i;
        ASSERT_EQ(session.m_replyStatus, 1);
    }
    EXPECT_GT(camera.countReceived(0x30), 0);
    EXPECT_EQ(session.m_activeFailCount, 0);
}

}  // namespace

namespace {

TEST_F(KeepAlive, DestroyingALiveSessionStopsItsThreadFirst) {
    {
        ProtocolControl other;
        ASSERT_EQ(other.ConnectRemoteServer(kAddress, kPort), 0);
        ASSERT_EQ(other.LoginRemoteServer("admin", "pass5"), 0);
        ASSERT_TRUE(eventually([&] { return camera.countReceived(0x30) >= 1; }));
    }
    EXPECT_TRUE(eventually([&] { return camera.openLinks() == 0; }));
}

}  // namespace
