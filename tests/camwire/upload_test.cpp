#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CallWithin.h"
#include "SessionFixture.h"
#include "SimFirmwareFile.h"
#include "SimUploadReceiver.h"

namespace {

using sim::Bytes;
using sim::SimFirmwareFile;
using Answer = sim::SimUploadReceiver::Answer;
using Clock = std::chrono::steady_clock;

constexpr int kCapacity = 39936;

long msSince(Clock::time_point start) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class Upload : public SessionFixture {
protected:
    // Uploads the file and returns the result; the session is connected and logged in first.
    int upload(const SimFirmwareFile& file) {
        EXPECT_TRUE(file.ok());
        return session.UpdateSystem(file.path().c_str());
    }
    void expectIntact(const SimFirmwareFile& file, const std::string& name) {
        const auto seen = receiver.snapshot();
        EXPECT_TRUE(seen.complete);
        EXPECT_EQ(seen.name, name);
        EXPECT_TRUE(seen.file == file.bytes()) << "reassembled file differs";
        EXPECT_EQ(seen.errors, std::vector<std::string>());
    }
    // The same, failing once limitMs have passed: the camera then stops, which ends the upload's wait.
    int uploadWithin(const SimFirmwareFile& file, int limitMs) {
        bool inTime = false;
        const int result = callWithin([&] { return upload(file); }, limitMs, [this] { camera.stop(); }, &inTime);
        if (!inTime) ADD_FAILURE() << "the upload still ran after " << limitMs << " ms";
        return result;
    }
    int receivedChunks() { return camera.snapshot().countReceived(CmdUpdateFirmware); }
    // The upload fails on a send: the line is printed and the session is closed.
    void expectSendFailure(const SimFirmwareFile& file) {
        testing::internal::CaptureStdout();
        const int result = upload(file);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "send() failed:setARMCamera\n");
        EXPECT_EQ(result, -1);
        EXPECT_FALSE(session.m_bConnected);
        EXPECT_FALSE(session.m_bLoggedIn);
        EXPECT_FALSE(session.m_bUpdating);
    }

    sim::SimUploadReceiver receiver{camera};
};

struct ChunkCase {
    size_t size;
    std::vector<uint8_t> flags;    // expected flags of every chunk; empty: 1, 0..., 8 for the size
    std::vector<uint16_t> counts;  // expected counts; empty: full chunks and the rest
};

class Chunking : public Upload, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(Chunking, EveryChunkHasTheFixedLengthAndTheFileArrivesWhole) {
    const ChunkCase& c = GetParam();
    SimFirmwareFile file(c.size, "cam.bin", uint32_t(c.size));
    connectAndLogin();
    const auto start = Clock::now();
    ASSERT_EQ(upload(file), 0);
    const long elapsed = msSince(start);

    const size_t chunks = (c.size + kCapacity - 1) / kCapacity;
    std::vector<uint8_t> flags = c.flags;
    std::vector<uint16_t> counts = c.counts;
    if (flags.empty()) {
        flags.assign(chunks, 0);
        flags.front() = 1;
        flags.back() = 8;
        counts.assign(chunks, kCapacity);
        counts.back() = uint16_t(c.size - (chunks - 1) * kCapacity);
    }
    const auto got = receiver.snapshot().chunks;
    ASSERT_EQ(got.size(), chunks);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].length, 7u + 39959u) << i;
        EXPECT_EQ(got[i].index, i);
        EXPECT_EQ(got[i].flags, flags[i]) << i;
        EXPECT_EQ(got[i].count, counts[i]) << i;
    }
    expectIntact(file, "cam.bin");
    EXPECT_GE(elapsed, long(chunks) * 30 - 5) << "every chunk is followed by a 30 ms pause";
    EXPECT_TRUE(session.m_bConnected);
    EXPECT_TRUE(session.m_bLoggedIn);
    EXPECT_FALSE(session.m_bUpdating);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Chunking,
    ::testing::Values(ChunkCase{1, {9}, {1}}, ChunkCase{39936, {9}, {39936}}, ChunkCase{39937, {1, 8}, {39936, 1}},
                      ChunkCase{100000, {1, 0, 8}, {39936, 39936, 20128}}, ChunkCase{3 * 1024 * 1024 + 7, {}, {}}),
    [](const ::testing::TestParamInfo<ChunkCase>& info) { return std::to_string(info.param.size) + "Bytes"; });

struct NameCase {
    const char* name;
    const char* file;      // created below a temporary folder
    const char* expected;  // name on the wire
};

class Names : public Upload, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, TheNameFollowsTheLastBackslashElseTheLastSlash) {
    SimFirmwareFile file(10, GetParam().file);
    connectAndLogin();
    ASSERT_EQ(upload(file), 0);
    const auto seen = receiver.snapshot();
    EXPECT_EQ(seen.name, GetParam().expected);
    ASSERT_EQ(seen.chunks.size(), 1u);
    EXPECT_EQ(seen.chunks[0].length, std::string(GetParam().expected).size() + 39959);
    EXPECT_EQ(seen.errors, std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Paths, Names,
                         ::testing::Values(NameCase{"Backslashes", "D:\\fw\\cam.bin", "cam.bin"},
                                           NameCase{"Slashes", "fw/sub/cam.img", "cam.img"},
                                           NameCase{"BackslashBeforeSlash", "a\\b/c.bin", "b/c.bin"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST_F(Upload, ChunkHeadersAsLiteralBytes) {
    SimFirmwareFile file(kCapacity + 0x0102, "fw.bin");
    connectAndLogin();
    ASSERT_EQ(upload(file), 0);
    const auto seen = camera.snapshot();
    ASSERT_EQ(seen.countReceived(CmdUpdateFirmware), 2);
    const auto& packets = seen.received;
    const Bytes last = packets.back().bytes;
    // Length 6 + 39959 = 0x9C1D, session and reserved 0, name length 6, index 1, flags 8, count 0x0102.
    const Bytes expected{0x81, 0xC0, 0x1D, 0x9C, 0,   0,   0,   0, 0, 0, 0, 0, 0,    0,   0x06,
                         0x00, 'f',  'w',  '.',  'b', 'i', 'n', 1, 0, 0, 0, 8, 0x02, 0x01};
    ASSERT_GE(last.size(), expected.size());
    EXPECT_EQ(Bytes(last.begin(), last.begin() + long(expected.size())), expected);
}

TEST_F(Upload, PathWithoutSeparatorIsTheWholeName) {
    SimFirmwareFile file(100, "plain.bin");
    connectAndLogin();
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(file.folder());
    const int result = session.UpdateSystem("plain.bin");
    std::filesystem::current_path(cwd);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(receiver.snapshot().name, "plain.bin");
    expectIntact(file, "plain.bin");
}

struct AnswerCase {
    const char* name;
    size_t size;  // of the file: three chunks, or one that is first and last at once
    Answer first;
    Answer last;  // also to the only chunk
    int result;
    int chunks;  // chunks the camera receives
};

constexpr size_t kThreeChunks = 2 * kCapacity + 5;
constexpr size_t kOneChunk = kCapacity;

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class Answers : public Upload, public ::testing::WithParamInterface<AnswerCase> {};

constexpr int kFirstAckMs = 300;  // both long enough for any answer of the simulator, and unlike
constexpr int kLastAckMs = 700;   // each other: each chunk waits its own

TEST_P(Answers, FirstAndLastChunkAnswers) {
    const AnswerCase& c = GetParam();
    shorten(&camwire::Timeouts::lastChunkAckMs, kLastAckMs);
    receiver.setFirstAnswer(c.first);
    receiver.setLastAnswer(c.last);
    SimFirmwareFile file(c.size);
    connectAndLogin();
    session.m_updateAckTimeout = kFirstAckMs;
    const auto start = Clock::now();
    EXPECT_EQ(uploadWithin(file, kFirstAckMs + kLastAckMs + 5000), c.result);
    const bool firstUnanswered = c.size == kThreeChunks && c.first == Answer::Silent;
    EXPECT_GE(msSince(start), (firstUnanswered ? kFirstAckMs : 0) + (c.last == Answer::Silent ? kLastAckMs : 0));
    EXPECT_EQ(receivedChunks(), c.chunks);
    EXPECT_TRUE(session.m_bConnected) << "an answer or its absence leaves the session open";
    EXPECT_TRUE(session.m_bLoggedIn);
    EXPECT_FALSE(session.m_bUpdating);
    EXPECT_EQ(receiver.snapshot().errors, std::vector<std::string>());
    if (c.last == Answer::Close) return;  // the camera hung up: nothing more is answered
    // Every answer was read by the upload: the next exchange gets its own.
    char data[112];
    EXPECT_EQ(session.SendAndRecvProtocolPacket(CmdGetDeviceInfo, nullptr, 0, data, 112), 127);
    EXPECT_TRUE(Bytes(data, data + 112) == camera.snapshot().deviceInfo) << "the answer of another exchange";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    ::testing::Values(AnswerCase{"Accepted", kThreeChunks, Answer::Accept, Answer::Accept, 0, 3},
                      AnswerCase{"FirstRefused", kThreeChunks, Answer::Refuse, Answer::Accept, -1, 1},
                      AnswerCase{"LastRefused", kThreeChunks, Answer::Accept, Answer::Refuse, -1, 3},
                      AnswerCase{"NoAnswers", kThreeChunks, Answer::Silent, Answer::Silent, 0, 3},
                      AnswerCase{"LastClosesTheConnection", kThreeChunks, Answer::Accept, Answer::Close, 0, 3},
                      AnswerCase{"OnlyAccepted", kOneChunk, Answer::Accept, Answer::Accept, 0, 1},
                      AnswerCase{"OnlyRefused", kOneChunk, Answer::Accept, Answer::Refuse, -1, 1},
                      AnswerCase{"OnlyUnanswered", kOneChunk, Answer::Accept, Answer::Silent, 0, 1}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(Upload, AnswerWithAnotherCommandByteFails) {
    sim::SimFaults faults;
    faults.command = CmdUpdateFirmware;
    faults.wrongCommand = true;
    camera.setFaults(faults);
    SimFirmwareFile file(kCapacity + 1);
    connectAndLogin();
    EXPECT_EQ(upload(file), -1);
    EXPECT_EQ(receivedChunks(), 1);
    EXPECT_TRUE(session.m_bLoggedIn);
}

TEST_F(Upload, FirstChunkAnswerIsAwaitedFiveSeconds) {
    shorten(&camwire::Timeouts::lastChunkAckMs, 100);
    receiver.setFirstAnswer(Answer::Silent);
    SimFirmwareFile file(kCapacity + 1);
    connectAndLogin();
    const auto start = Clock::now();
    EXPECT_EQ(uploadWithin(file, 10000), 0);
    const long elapsed = msSince(start);
    EXPECT_GE(elapsed, 4900);
    expectIntact(file, "firmware.bin");
}

TEST_F(Upload, CameraRestartingAfterTheLastChunkEndsTheWaitAtOnce) {
    receiver.setLastAnswer(Answer::Silent);
    receiver.setRebootAfterUpload(1500);
    SimFirmwareFile file(100000);
    connectAndLogin();
    const auto start = Clock::now();
    // Far below the 230 s wait: only a wait that outlives the closed connection misses it.
    EXPECT_EQ(uploadWithin(file, 10000), 0);
    expectIntact(file, "firmware.bin");
    const auto connections = camera.snapshot().connections;
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_NE(connections[0].closed, sim::SimCamera::Clock::time_point::max()) << "the camera closed it";
    EXPECT_TRUE(camera.waitListening(10000));
    EXPECT_GE(msSince(start), 1400);
}

TEST_F(Upload, RebootingCameraRefusesPortsWhileDown) {
    receiver.setRebootAfterUpload(1000);
    SimFirmwareFile file(10);
    connectAndLogin();
    ASSERT_EQ(upload(file), 0);
    ASSERT_TRUE(eventually([&] { return camera.snapshot().openLinks == 0; }));
    ProtocolControl probe;
    EXPECT_EQ(probe.ConnectRemoteServer(kAddress, 6087), -1);
    EXPECT_EQ(probe.ConnectRemoteServer(kAddress, 80), -1);
    ASSERT_TRUE(camera.waitListening(10000));
    EXPECT_EQ(probe.ConnectRemoteServer(kAddress, 80), 0);
    probe.CleanConnect();
}

TEST_F(Upload, LaterExchangesTimeOutAfterTwoSeconds) {
    SimFirmwareFile file(10);
    connectAndLogin();
    ASSERT_EQ(upload(file), 0);
    timeval limit{};
    socklen_t size = sizeof limit;
    ASSERT_EQ(getsockopt(session.m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, &size), 0);
    EXPECT_EQ(limit.tv_sec * 1000 + limit.tv_usec / 1000, 2000);

    // The camera answers after 4 s and notes when: a session still waiting then would take the answer.
    auto answered = std::make_shared<std::promise<Clock::time_point>>();
    camera.setHandler(CmdGetDeviceInfo,
                      [this, answered](sim::SimLink& link, const sim::SimPacket& packet, const Bytes&) {
                          if (!camera.sleepUnlessStopped(4000)) return;
                          answered->set_value(Clock::now());
                          link.sendRaw(sim::makeReply(packet.command, packet.session, 1, camera.snapshot().deviceInfo));
                      });
    char data[112];
    const auto start = Clock::now();
    EXPECT_EQ(session.SendAndRecvProtocolPacket(CmdGetDeviceInfo, nullptr, 0, data, 112), -1);
    const auto gaveUp = Clock::now();
    EXPECT_GE(gaveUp - start, std::chrono::milliseconds(1900));
    EXPECT_FALSE(session.m_bConnected);
    auto answer = answered->get_future();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_LT(gaveUp, answer.get()) << "the session gave up before the answer was sent";
}

TEST_F(Upload, KeepAliveIsSilentBetweenFirstAndLastChunk) {
    shorten(&camwire::Timeouts::keepAlivePeriodMs, 20);
    SimFirmwareFile file(30 * kCapacity);
    connectAndLogin();
    ASSERT_TRUE(eventually([&] { return camera.snapshot().countReceived(CmdKeepAlive) >= 2; }));
    const int failures = session.m_activeFailCount;
    ASSERT_EQ(upload(file), 0);
    EXPECT_EQ(session.m_activeFailCount, failures);
    ASSERT_TRUE(eventually([&] {
        auto all = camera.snapshot().received;
        return !all.empty() && all.back().command == CmdKeepAlive;
    }));

    const auto all = camera.snapshot().received;
    size_t first = all.size(), last = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].command != CmdUpdateFirmware) continue;
        first = std::min(first, i);
        last = i;
    }
    ASSERT_EQ(last - first + 1, 30u);
    for (size_t i = first; i <= last; ++i) EXPECT_EQ(all[i].command, CmdUpdateFirmware) << i;
    expectIntact(file, "firmware.bin");
}

TEST_F(Upload, RefusedWithoutLoginAndForBadFiles) {
    SimFirmwareFile file(100);
    SimFirmwareFile empty(0);
    EXPECT_EQ(session.UpdateSystem(file.path().c_str()), -1) << "not connected";
    connect();
    EXPECT_EQ(session.UpdateSystem(file.path().c_str()), -1) << "not logged in";
    ASSERT_EQ(session.LoginRemoteServer("admin", "pass5"), 0);
    EXPECT_EQ(session.UpdateSystem((file.folder() + "/missing.bin").c_str()), -1);
    EXPECT_EQ(session.UpdateSystem(empty.path().c_str()), -1);
    EXPECT_EQ(session.UpdateSystem(file.folder().c_str()), -1) << "a folder cannot be read";
    EXPECT_EQ(receivedChunks(), 0);
    EXPECT_FALSE(session.m_bUpdating);
    EXPECT_TRUE(session.m_bLoggedIn);
}

TEST_F(Upload, FileThatShrinksEndsTheUpload) {
    sim::SimFaults faults;
    faults.command = CmdUpdateFirmware;
    faults.delayMs = 300;  // room to cut the file while the first answer is awaited
    camera.setFaults(faults);
    SimFirmwareFile file(5 * kCapacity);
    connectAndLogin();
    auto result = std::async(std::launch::async, [&] { return upload(file); });
    ASSERT_TRUE(eventually([&] { return receiver.snapshot().chunks.size() == 1; }));
    std::filesystem::resize_file(file.path(), kCapacity);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(result.get(), -1);
    const auto chunks = receiver.snapshot().chunks;
    for (const auto& chunk : chunks) {
        EXPECT_GT(chunk.count, 0);
        EXPECT_NE(chunk.flags, 8);
    }
    EXPECT_LE(chunks.size(), 2u);
    EXPECT_FALSE(session.m_bUpdating);
}

TEST_F(Upload, SendFailureStopsTheUploadAndDisconnects) {
    receiver.setFirstAnswer(Answer::Close);
    SimFirmwareFile file(20 * kCapacity);
    connectAndLogin();
    expectSendFailure(file);
    EXPECT_LT(receivedChunks(), 20);
}

TEST_F(Upload, ChunkSentOnlyInPartFails) {
    shorten(&camwire::Timeouts::exchangeMs, 700);  // send time-out: the camera reads again while the next chunk waits
    sim::SimFaults faults;
    faults.command = CmdUpdateFirmware;
    faults.delayMs = 1500;  // the camera stops reading while it delays its first answer
    camera.setFaults(faults);
    SimFirmwareFile file(60 * kCapacity);
    connectAndLogin();
    session.m_updateAckTimeout = 100;
    int small = 4096;
    ASSERT_EQ(setsockopt(session.m_socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    expectSendFailure(file);
    ASSERT_TRUE(eventually([&] { return camera.snapshot().openLinks == 0; }));
    EXPECT_LT(receivedChunks(), 60);
    EXPECT_EQ(receiver.snapshot().errors, std::vector<std::string>()) << "no chunk arrives out of step";
}

}  // namespace
