#include <sys/socket.h>
#include <sys/time.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LineCollector.h"
#include "SessionFixture.h"
#include "SimPtzResponder.h"

namespace {

using sim::Bytes;

const std::string kFailureAlert = "\xCD\xA8\xD0\xC5\xCA\xA7\xB0\xDC";

// Alerts shown through the library's handler.
struct Alerts : LineCollector<Alerts> {};

class Ptz : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        Alerts::clear();
        camwire::setAlertHandler(&Alerts::add);
    }
    void TearDown() override {
        camwire::setAlertHandler(nullptr);
        SessionFixture::TearDown();
    }
    // Runs call and returns what it printed to standard output.
    static std::string printed(const std::function<void()>& call) {
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }
    // The 34-byte command-text packet: header, the byte 20, the text, zeros.
    Bytes textPacket(uint8_t command, const std::string& text) const {
        Bytes packet = sim::makeReply(command, session.m_sessionId, -1, Bytes(20));
        packet[14] = 20;
        std::memcpy(packet.data() + 15, text.data(), text.size());
        return packet;
    }
    int receiveTimeoutMs() const {
        timeval limit{};
        socklen_t size = sizeof limit;
        getsockopt(session.m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, &size);
        return int(limit.tv_sec * 1000 + limit.tv_usec / 1000);
    }

    sim::SimPtzResponder ptz{camera};
};

struct MoveCase {
    const char* name;
    int type;
    int speed;
    uint8_t command;
    const char* text;  // after the byte 20
};

class Movement : public Ptz, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Movement, TextPacketAndPrintedType) {
    const MoveCase& c = GetParam();
    connect();
    int result = 1;
    const std::string out = printed([&] { result = session.PTZCtrl(PtzType(c.type), uint8_t(c.speed)); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, std::to_string(c.type) + "\n");
    const auto packets = ptz.packets(c.command);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], textPacket(c.command, c.text));
    EXPECT_TRUE(Alerts::lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Types, Movement,
                         ::testing::Values(MoveCase{"PanNegative", PtzPanNegative, 5, CmdPtzMove, "-1+0+5+5"},
                                           MoveCase{"PanPositive", PtzPanPositive, 7, CmdPtzMove, "+1+0+7+7"},
                                           MoveCase{"TiltPositive", PtzTiltPositive, 255, CmdPtzMove, "+0+1+255+255"},
                                           MoveCase{"TiltNegative", PtzTiltNegative, 0, CmdPtzMove, "+0-1+0+0"},
                                           MoveCase{"Stop", PtzStop, 5, CmdPtzMove, "+0+0+5+5"},
                                           MoveCase{"AdPlus1", PtzAdPlus1, 9, CmdPtzAD, "+1"},
                                           MoveCase{"AePlus1", PtzAePlus1, 9, CmdPtzAE, "+1"},
                                           MoveCase{"AePlus2", PtzAePlus2, 9, CmdPtzAE, "+2"},
                                           MoveCase{"AePlus0", PtzAePlus0, 200, CmdPtzAE, "+0"},
                                           MoveCase{"UnknownAboveActsAsStop", 12, 5, CmdPtzMove, "+0+0+5+5"},
                                           MoveCase{"NegativeActsAsStop", -3, 1, CmdPtzMove, "+0+0+1+1"}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(Ptz, FirstPacketOfALoggedInSessionCarriesItsNumber) {
    connectAndLogin();
    printed([&] { EXPECT_EQ(session.PTZCtrl(PtzStop, 3), 0); });
    const auto packets = ptz.packets(CmdPtzMove);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], textPacket(CmdPtzMove, "+0+0+3+3"));
    EXPECT_EQ(sim::getU32(packets[0].data() + 6), session.m_sessionId);
}

struct PositionCase {
    const char* name;
    short pan;
    short tilt;
    const char* text;
};

class Position : public Ptz, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(Position, TextGoesOutTwice) {
    connect();
    EXPECT_EQ(session.SetPTZCurrentPos(GetParam().pan, GetParam().tilt), 0);
    ASSERT_TRUE(eventually([&] { return ptz.packets(CmdSetPtzPosition).size() == 2; }));
    const auto packets = ptz.packets(CmdSetPtzPosition);
    EXPECT_EQ(packets[0], textPacket(CmdSetPtzPosition, GetParam().text));
    EXPECT_EQ(packets[1], packets[0]);
}

INSTANTIATE_TEST_SUITE_P(Signs, Position,
                         ::testing::Values(PositionCase{"PanNegative", -30, 15, "-30+15+1+1"},
                                           PositionCase{"TiltNegative", 0, -1, "+0-1+1+1"},
                                           PositionCase{"BothPositive", 120, 0, "+120+0+1+1"},
                                           PositionCase{"BothLowest", -32768, -32768, "-32768-32768+1+1"}),
                         [](const ::testing::TestParamInfo<PositionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Ptz, PositionIsReadOnlyWithStatusOne) {
    connect();
    short pan = 7, tilt = 7;
    ptz.setPosition(1, -1234, 567);
    EXPECT_EQ(session.GetPTZCurrentPos(&pan, &tilt), 0);
    EXPECT_EQ(pan, -1234);
    EXPECT_EQ(tilt, 567);
    const auto packets = ptz.packets(CmdGetPtzPosition);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], sim::makeReply(CmdGetPtzPosition, 0, -1));

    ptz.setPosition(0, 99, 99);
    EXPECT_EQ(session.GetPTZCurrentPos(&pan, &tilt), -1);
    EXPECT_EQ(pan, 0);
    EXPECT_EQ(tilt, 0);
    EXPECT_TRUE(session.m_bConnected);
    EXPECT_TRUE(Alerts::lines().empty());
}

TEST_F(Ptz, PositionOnAConnectionTheCameraClosedReadsZero) {
    sim::SimFaults faults;
    faults.command = CmdGetPtzPosition;
    faults.close = true;
    camera.setFaults(faults);
    connect();
    short pan = 7, tilt = 7;
    const std::string out = printed([&] { EXPECT_EQ(session.GetPTZCurrentPos(&pan, &tilt), -1); });
    EXPECT_EQ(pan, 0);
    EXPECT_EQ(tilt, 0);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(Alerts::lines().empty());
}

TEST_F(Ptz, TacticsPacketCarriesTheValue) {
    connect();
    EXPECT_EQ(session.SetLBTactics(-2), 0);
    const auto packets = ptz.packets(CmdSetLBTactics);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], sim::makeReply(CmdSetLBTactics, 0, -1, Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
}

enum class Failure { Send, Receive };

struct FailureCase {
    const char* name;
    Failure failure;
    std::function<int(ProtocolControl&)> call;
    const char* line;  // everything printed
    bool alert;
    bool positionCleared;
};

class Failures : public Ptz, public ::testing::WithParamInterface<FailureCase> {
protected:
    void breakConnection(Failure failure) {
        if (failure == Failure::Send) {
            ASSERT_EQ(::shutdown(session.m_socket, SHUT_WR), 0);
        } else {
            sim::SimFaults faults;
            faults.silent = true;
            camera.setFaults(faults);
        }
    }
};

short g_pan, g_tilt;

TEST_P(Failures, LineAlertAndDisconnectedSession) {
    const FailureCase& c = GetParam();
    shorten(&camwire::Timeouts::exchangeMs, 200);
    connect();
    breakConnection(c.failure);
    g_pan = g_tilt = 7;
    int result = 1;
    std::string out = printed([&] { result = c.call(session); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(out, c.line);
    EXPECT_EQ(Alerts::lines(), c.alert ? std::vector<std::string>{kFailureAlert} : std::vector<std::string>());
    EXPECT_EQ(g_pan, c.positionCleared ? 0 : 7);
    EXPECT_FALSE(session.m_bConnected);

    out = printed([&] { result = c.call(session); });
    EXPECT_EQ(result, -1) << "the next call finds the session closed";
    EXPECT_EQ(out, "");
    EXPECT_EQ(Alerts::lines().size(), c.alert ? 1u : 0u);
}

int move(ProtocolControl& s) { return s.PTZCtrl(PtzStop, 1); }
int readPosition(ProtocolControl& s) { return s.GetPTZCurrentPos(&g_pan, &g_tilt); }
int setPosition(ProtocolControl& s) { return s.SetPTZCurrentPos(1, 1); }
int tactics(ProtocolControl& s) { return s.SetLBTactics(1); }

INSTANTIATE_TEST_SUITE_P(
    Commands, Failures,
    ::testing::Values(
        FailureCase{"MoveSend", Failure::Send, move, "4\nsend() failed:PTZCtrl\n", true, false},
        FailureCase{"MoveReceive", Failure::Receive, move, "4\nsend() failed:PTZCtrl\n", true, false},
        FailureCase{"PositionSend", Failure::Send, readPosition, "send() failed:GetPTZCurrentPos\n", true, false},
        FailureCase{"PositionReceive", Failure::Receive, readPosition, "send() failed:GetPTZCurrentPos\n", true, true},
        FailureCase{"SetPositionSend", Failure::Send, setPosition, "send() failed:SetPTZCurrentPos\n", false, false},
        FailureCase{"SetPositionReceive", Failure::Receive, setPosition, "send() failed:PTZCtrl\n", true, false},
        FailureCase{"TacticsSend", Failure::Send, tactics, "send() failed:SetLBTactics\n", false, false},
        FailureCase{"TacticsReceive", Failure::Receive, tactics, "send() failed:SetLBTactics\n", false, false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(Ptz, CommandsShareTheSocketWithTheKeepAlive) {
    shorten(&camwire::Timeouts::keepAlivePeriodMs, 1);
    connectAndLogin();
    short pan = 0, tilt = 0;
    ptz.setPosition(1, 3, 4);
    int value = 0;
    printed([&] {
        EXPECT_TRUE(keepAliveBetween([&] {
            return session.PTZCtrl(PtzPanPositive, 1) == 0 && session.GetPTZCurrentPos(&pan, &tilt) == 0 &&
                   session.SetLBTactics(value++) == 0;
        }));
    });
    EXPECT_EQ(pan, 3);
    EXPECT_EQ(session.m_activeFailCount, 0);
}

TEST_F(Ptz, NothingWithoutAConnection) {
    short pan = 7, tilt = 7;
    const std::string out = printed([&] {
        EXPECT_EQ(session.PTZCtrl(PtzStop, 1), -1);
        EXPECT_EQ(session.GetPTZCurrentPos(&pan, &tilt), -1);
        EXPECT_EQ(session.SetPTZCurrentPos(1, 1), -1);
        EXPECT_EQ(session.SetLBTactics(1), -1);
        EXPECT_EQ(session.sendResetIOCmd(0x60), -1);
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(pan, 7);
    EXPECT_TRUE(Alerts::lines().empty());
    EXPECT_TRUE(TraceCapture::lines().empty());
}

// Reset command: header-only request with the caller's command byte, a long wait for its answer.
constexpr uint8_t kReset = 0x60;

struct ResetCase {
    const char* name;
    Bytes reply;  // empty: no answer
    int result;
    int status;  // m_replyStatus afterwards (3 after the connect)
};

class Reset : public Ptz, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(Reset, AnswerDecidesResultAndStatus) {
    const ResetCase& c = GetParam();
    constexpr int kResetAckMs = 300;  // unlike every other limit
    shorten(&camwire::Timeouts::resetAckMs, kResetAckMs);
    if (!c.reply.empty()) answerWith(kReset, c.reply);
    connect();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(session.sendResetIOCmd(kReset), c.result);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(took.count(), kResetAckMs + 2500) << "waited longer than the reset wait";
    if (c.reply.empty()) {
        EXPECT_GE(took.count(), kResetAckMs);
    }
    EXPECT_EQ(session.m_replyStatus, c.status);
    EXPECT_TRUE(session.m_bConnected);
    EXPECT_EQ(receiveTimeoutMs(), 2000);
    const auto received = camera.snapshot().received;
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, sim::makeReply(kReset, 0, -1));
}

Bytes header(uint8_t command, size_t size) {
    Bytes b = sim::makeReply(command, 0, -1);
    b.resize(size);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Reset,
    ::testing::Values(ResetCase{"HeaderOnly", sim::makeReply(kReset, 0, -1), 14, 0},
                      ResetCase{"StatusOne", sim::makeReply(kReset, 0, 1), 14, 1},
                      ResetCase{"StatusTwoWithData", sim::makeReply(kReset, 0, 2, Bytes{9, 9}), 14, 2},
                      ResetCase{"OtherCommand", sim::makeReply(kReset + 1, 0, 1), 0, 3},
                      ResetCase{"OtherMarker", Bytes{0x80, kReset, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0, 3},
                      ResetCase{"ShorterThanHeader", header(kReset, 13), 0, 3}, ResetCase{"NoAnswer", {}, 0, 3}),
    [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

TEST_F(Ptz, ResetAnswerIsAwaitedBeyondTheExchangeTimeOut) {
    camera.setHandler(kReset, [this](sim::SimLink& link, const sim::SimPacket&, const Bytes&) {
        if (camera.sleepUnlessStopped(3500)) link.sendRaw(sim::makeReply(kReset, 0, 1));
    });
    connect();
    EXPECT_EQ(session.sendResetIOCmd(kReset), 14);
    EXPECT_EQ(session.m_replyStatus, 1);
    EXPECT_EQ(TraceCapture::lines(),
              (std::vector<std::string>{"WaitForSingleObject(m_hSocketEvent, INFINITE) SendAndRecvProtocolPacket\n",
                                        "WaitForSingleObject(m_hSocketEvent, INFINITE) SendAndRecvProtocolPacket OK\n",
                                        "send 60\n"}));
}

TEST_F(Ptz, ResetOnAClosedOrBrokenConnection) {
    camera.setHandler(kReset, [](sim::SimLink& link, const sim::SimPacket&, const Bytes&) { link.hangUp(); });
    connect();
    EXPECT_EQ(session.sendResetIOCmd(kReset), 0) << "a closed connection is no answer";
    EXPECT_TRUE(session.m_bConnected);

    ASSERT_EQ(session.ReConnectRemoteServer(kAddress, kPort), 0);
    ASSERT_EQ(::shutdown(session.m_socket, SHUT_WR), 0);
    EXPECT_EQ(session.sendResetIOCmd(kReset), 0);
    EXPECT_FALSE(session.m_bConnected) << "the failed send closed the session";
}

}  // namespace
