#include <cstring>
#include <string>

#include "Md5.h"
#include "SessionFixture.h"
#include "platform/Thread.h"

namespace {

using sim::Bytes;

Bytes digestOf(const std::string& input) {
    unsigned char digest[16];
    camwire::MD5Digest(input.c_str(), digest);
    return Bytes(digest, digest + 16);
}

const sim::SimPacket* lastOf(const std::vector<sim::SimPacket>& packets, uint8_t command) {
    for (auto it = packets.rbegin(); it != packets.rend(); ++it)
        if (it->command == command) return &*it;
    return nullptr;
}

class Login : public SessionFixture {};

TEST_F(Login, AcceptedLoginStartsTheKeepAlive) {
    camera.setChallenge({{'C', 'H', 'A', 'L', 'L', 'E', 'N', 'G'}});
    connect();
    EXPECT_EQ(session.LoginRemoteServer("admin", "pass5"), 0);
    EXPECT_TRUE(session.m_bLoggedIn);
    EXPECT_EQ(camera.snapshot().logins, 1);
    ASSERT_NE(session.m_hActiveThread, nullptr);
    EXPECT_TRUE(session.m_hActiveThread->running());
    EXPECT_LE(session.m_sessionId, 32767u);

    auto packets = camera.snapshot().received;
    const auto* digest = lastOf(packets, 0x21);
    ASSERT_NE(digest, nullptr);
    EXPECT_EQ(digest->payload(), digestOf("admin   CHALLENGpass5   ")) << "name, challenge, password, padded";
    EXPECT_EQ(digest->session, session.m_sessionId);
    EXPECT_EQ(lastOf(packets, 0x20)->session, session.m_sessionId);
    EXPECT_EQ(session.m_loginToken, 0u) << "cleared by the digest packet";
}

TEST_F(Login, LoginWhenLoggedInSendsNothing) {
    connectAndLogin();
    const uint32_t id = session.m_sessionId;
    const size_t before = camera.snapshot().received.size();
    EXPECT_EQ(session.LoginRemoteServer("other", "x"), 0);
    EXPECT_EQ(session.m_sessionId, id);
    EXPECT_EQ(camera.snapshot().received.size(), before);
    EXPECT_STREQ(session.m_userName, "admin");
}

// A notice carries 6 data bytes, not the 8 of a challenge: hashing it would send stack bytes.
TEST_F(Login, NoticeInPlaceOfTheChallengeFailsTheLogin) {
    answerWith(
        0x20, Bytes{0x81, 0xA3, 0x16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6});
    connect();
    EXPECT_EQ(session.LoginRemoteServer("admin", "pass5"), -1);
    EXPECT_FALSE(session.m_bLoggedIn);
    EXPECT_TRUE(session.m_bConnected);
    EXPECT_EQ(session.m_hActiveThread, nullptr);
    EXPECT_EQ(camera.snapshot().countReceived(0x21), 0) << "no digest goes out";
}

TEST_F(Login, RefusedDigestLeavesTheSessionConnected) {
    for (bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "camera refuses" : "wrong password");
        camera.setRefuseLogin(refuse);
        connect();
        EXPECT_EQ(session.LoginRemoteServer("admin", refuse ? "pass5" : "wrong"), -1);
        EXPECT_TRUE(session.m_bConnected);
        EXPECT_FALSE(session.m_bLoggedIn);
        EXPECT_EQ(session.m_hActiveThread, nullptr);
        EXPECT_EQ(session.m_replyStatus, 0);
        session.DisConnectRemoteServer();
    }
}

TEST_F(Login, ZeroChallengeByteEndsTheDigestInput) {
    camera.setChallenge({{'a', 'b', 'c', 0, 'e', 'f', 'g', 'h'}});
    connect();
    EXPECT_EQ(session.LoginRemoteServer("admin", "pass5"), 0) << "the camera digests the same bytes";
    const auto packets = camera.snapshot().received;
    const auto* digest = lastOf(packets, 0x21);
    ASSERT_NE(digest, nullptr);
    EXPECT_EQ(digest->payload(), digestOf("admin   abc"));
}

TEST_F(Login, FullLengthAccountFillsTheInputExactly) {
    camera.setAccount("abcdefgh", "12345678");
    camera.setChallenge({{1, 2, 3, 4, 5, 6, 7, 8}});
    connect();
    EXPECT_EQ(session.LoginRemoteServer("abcdefgh", "12345678"), 0);
    const auto packets = camera.snapshot().received;
    ASSERT_NE(lastOf(packets, 0x21), nullptr);
    EXPECT_EQ(lastOf(packets, 0x21)->payload(), digestOf("abcdefgh\x01\x02\x03\x04\x05\x06\x07\x08"
                                                         "12345678"));
}

TEST_F(Login, AccountOverEightCharactersIsRefusedBeforeSending) {
    connect();
    EXPECT_EQ(session.LoginRemoteServer("admin1234", "pass5"), -1);
    EXPECT_EQ(session.LoginRemoteServer("admin", "password9"), -1);
    EXPECT_TRUE(camera.snapshot().received.empty());
    EXPECT_TRUE(session.m_bConnected);
    EXPECT_EQ(session.LoginRemoteServer(nullptr, "x"), -1);
}

TEST_F(Login, LoginNeedsAConnection) {
    EXPECT_EQ(session.LoginRemoteServer("admin", "pass5"), -1);
    EXPECT_EQ(session.m_hActiveThread, nullptr);
}

TEST_F(Login, BrokenChallengeExchangeFails) {
    connect();
    sim::SimFaults f;
    f.command = 0x20;
    f.close = true;
    camera.setFaults(f);
    EXPECT_EQ(session.LoginRemoteServer("admin", "pass5"), -1);
    EXPECT_FALSE(session.m_bConnected);
    EXPECT_STREQ(session.m_userName, "admin") << "the account stays saved";

    camera.setFaults({});
    connect();
    f.command = 0x21;
    f.close = false;
    f.wrongCommand = true;
    camera.setFaults(f);
    EXPECT_EQ(session.LoginRemoteServer("admin", "pass5"), -1);
    EXPECT_TRUE(session.m_bConnected);
    EXPECT_FALSE(session.m_bLoggedIn);
}

TEST_F(Login, ReloginKeepsExactlyTheNewAccount) {
    camera.setAccount("abcdefgh", "12345678");
    connect();
    ASSERT_EQ(session.LoginRemoteServer("abcdefgh", "12345678"), 0);
    session.DisConnectRemoteServer();
    camera.setAccount("abc", "xyz");
    connect();
    ASSERT_EQ(session.LoginRemoteServer("abc", "xyz"), 0);
    EXPECT_EQ(std::string(session.m_userName, sizeof session.m_userName), std::string("abc\0\0\0\0\0\0", 9));
    EXPECT_EQ(std::string(session.m_password, sizeof session.m_password), std::string("xyz\0\0\0\0\0\0", 9));
    EXPECT_EQ(camera.snapshot().logins, 2);
}

TEST_F(Login, AfterCleanConnectLoginWorksWithoutKeepAlive) {
    shorten(&camwire::Timeouts::keepAlivePeriodMs, 40);
    connectAndLogin();
    ASSERT_TRUE(eventually([&] { return camera.snapshot().countReceived(0x30) >= 1; }));
    session.CleanConnect();
    EXPECT_FALSE(session.m_hActiveThread->running());
    connectAndLogin();
    camera.clearReceived();
    char data[112];
    EXPECT_GT(session.SendAndRecvProtocolPacket(0x49, nullptr, 0, data, 112), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(camera.snapshot().countReceived(0x30), 0);
}

}  // namespace
