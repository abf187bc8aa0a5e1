#include "SimFirmwareBackup.h"

#include <algorithm>
#include <chrono>

#include "SimCamera.h"

namespace sim {
namespace {

constexpr uint8_t kBackup = 0xC4;
constexpr size_t kHeadSize = 22;
constexpr int kPiecePauseMs = 50;
constexpr size_t kExtraBytes = 10;
constexpr int kStopPollMs = 50;

}  // namespace

SimFirmwareBackup::SimFirmwareBackup(SimCamera& camera, Options options)
    : m_state(std::make_shared<State>(std::move(options))) {
    std::shared_ptr<State> state = m_state;
    SimCamera* at = &camera;
    camera.setHandler(kBackup,
                      [at, state](SimLink& link, const SimPacket&, const Bytes&) { serve(*at, *state, link); });
}

int SimFirmwareBackup::requests() const {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->requests;
}

void SimFirmwareBackup::hold() {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->held = true;
}

void SimFirmwareBackup::release() {
    {
        std::lock_guard<std::mutex> guard(m_state->mutex);
        m_state->held = false;
    }
    m_state->released.notify_all();
}

void SimFirmwareBackup::waitWhileHeld(SimCamera& camera, State& state) {
    std::unique_lock<std::mutex> guard(state.mutex);
    while (state.held && !camera.stopping()) state.released.wait_for(guard, std::chrono::milliseconds(kStopPollMs));
}

Bytes SimFirmwareBackup::head(int status, uint8_t endFlag, uint16_t count, size_t dataBytes) {
    Bytes b(kHeadSize);
    b[0] = 0x81;
    b[1] = kBackup;
    putU32(b, 2, uint32_t(kHeadSize + dataBytes));
    b[14] = uint8_t(status);
    b[15] = endFlag;
    putU16(b, 20, count);
    return b;
}

int SimFirmwareBackup::dataChunks(const Options& options) {
    int n = int((options.image.size() + size_t(options.chunkSize) - 1) / size_t(options.chunkSize));
    return std::max(n, 1);
}

void SimFirmwareBackup::serve(SimCamera& camera, State& state, SimLink& link) {
    const Options& o = state.options;
    int k;
    {
        std::lock_guard<std::mutex> guard(state.mutex);
        k = state.next[link.id]++;
        ++state.requests;
    }
    waitWhileHeld(camera, state);
    if (o.silentFrom >= 0 && k >= o.silentFrom) return;
    const int chunks = dataChunks(o);
    const int total = chunks + (o.emptyLastChunk ? 1 : 0);
    if (k == o.failAt || k >= total) {
        link.reply(kBackup, head(0, 0, 0, 0));
        return;
    }
    const size_t from = std::min(o.image.size(), size_t(k) * size_t(o.chunkSize));
    const size_t count = k < chunks ? std::min(size_t(o.chunkSize), o.image.size() - from) : 0;
    uint8_t flag = 0;
    if (k == total - 1) flag = o.emptyLastChunk ? 8 : o.endFlag;
    Bytes data(o.image.begin() + long(from), o.image.begin() + long(from + count));
    if (k == o.extraAt) data.insert(data.end(), kExtraBytes, 0xEE);
    if (k == o.truncateAt) data.resize(count / 2);

    // The head and the first piece go out as one reply (so the camera's faults apply), the rest as they are.
    const size_t parts = size_t(std::max(1, o.splitParts));
    const size_t piece = (data.size() + parts - 1) / parts;
    Bytes first = head(1, flag, uint16_t(count), data.size());
    first.insert(first.end(), data.begin(), data.begin() + long(piece));
    link.reply(kBackup, first);
    for (size_t at = piece; at < data.size(); at += piece) {
        if (!camera.sleepUnlessStopped(kPiecePauseMs)) return;
        const size_t end = std::min(data.size(), at + piece);
        if (!link.sendRaw(Bytes(data.begin() + long(at), data.begin() + long(end)))) return;
    }
}

}  // namespace sim
