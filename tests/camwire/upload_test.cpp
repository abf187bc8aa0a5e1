#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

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
        EXPECT_TRUE(receiver.complete());
        EXPECT_EQ(receiver.name(), name);
        EXPECT_TRUE(receiver.file() == file.bytes()) << "reassembled file differs";
        EXPECT_EQ(receiver.errors(), std::vector<std::string>());
    }
    int receivedChunks() { return camera.countReceived(CmdUpdateFirmware); }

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
    const auto got = receiver.chunks();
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

INSTANTIATE_TEST_SUITE_P(Sizes, Chunking,
                         ::testing::Values(ChunkCase{1, {9}, {1}}, ChunkCase{39936, {9}, {39936}},
                                           ChunkCase{39937, {1, 8}, {39936, 1}},
                                           ChunkCase{100000, {1, 0, 8}, {39936, 39936, 20128}},
                                           ChunkCase{3 * 1024 * 1024 + 7, {}, {}}));

struct NameCase {
    const char* file;      // created below a temporary folder
    const char* expected;  // name on the wire
};

class Names : public Upload, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, TheNameFollowsTheLastBackslashElseTheLastSlash) {
    SimFirmwareFile file(10, GetParam().file);
    connectAndLogin();
    ASSERT_EQ(upload(file), 0);
    EXPECT_EQ(receiver.name(), GetParam().expected);
    ASSERT_EQ(receiver.chunks().size(), 1u);
    EXPECT_EQ(receiver.chunks()[0].length, std::string(GetParam().expected).size() + 39959);
    EXPECT_EQ(receiver.errors(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Paths, Names,
                         ::testing::Values(NameCase{"D:\\fw\\cam.bin", "cam.bin"},
                                           NameCase{"fw/sub/cam.img", "cam.img"}, NameCase{"a\\b/c.bin", "b/c.bin"}));

TEST_F(Upload, PathWithoutSeparatorIsTheWholeName) {
    SimFirmwareFile file(100, "plain.bin");
    connectAndLogin();
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(file.folder());
    const int result = session.UpdateSystem("plain.bin");
    std::filesystem::current_path(cwd);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(receiver.name(), "plain.bin");
    expectIntact(file, "plain.bin");
}

}  // namespace
