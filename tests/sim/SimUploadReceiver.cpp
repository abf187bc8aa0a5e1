#include "SimUploadReceiver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "SimCamera.h"

namespace sim {
namespace {

constexpr uint8_t kUpdateFirmware = 0xC0;
constexpr uint8_t kFirst = 1, kMiddle = 0, kLast = 8, kOnly = 9;
constexpr size_t kHeader = 14;
constexpr size_t kDataCapacity = 39936;
constexpr size_t kFixedOverhead = 39959;  // header, name length, index, flags, count and data

}  // namespace

struct SimUploadReceiver::Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Answer firstAnswer = Answer::Accept;
    Answer lastAnswer = Answer::Accept;
    int rebootMs = -1;
    bool rebootSilent = false;
    bool keepData = true;
    std::function<void()> beforeLastAnswer;

    bool inProgress = false;
    State seen;

    // Checks one chunk and adds its data; returns the answer it gets, or Silent for a middle chunk.
    // For the last or only chunk, *rebootMsOut and *holdOut are set.
    Answer take(const Bytes& whole, int* rebootMsOut, std::function<void()>* holdOut);

private:
    bool checkLayout(const Bytes& whole, std::string* name, Chunk* chunk);
    void fail(const std::string& what) {
        seen.errors.push_back("chunk " + std::to_string(seen.chunks.size()) + " of upload " +
                              std::to_string(seen.uploadsStarted) + ": " + what);
    }
};

bool SimUploadReceiver::Shared::checkLayout(const Bytes& whole, std::string* chunkName, Chunk* chunk) {
    if (whole.size() < kHeader + 2) {
        fail("shorter than its name length field");
        return false;
    }
    const size_t n = getU16(whole.data() + 14);
    chunk->length = getU32(whole.data() + 2);
    if (whole.size() != n + kFixedOverhead || chunk->length != n + kFixedOverhead) {
        fail("length " + std::to_string(chunk->length) + " is not name length + 39959 (" +
             std::to_string(n + kFixedOverhead) + ")");
        return false;
    }
    if (getU32(whole.data() + 6) != 0) fail("session is not 0");
    if (getU32(whole.data() + 10) != 0) fail("reserved word is not 0");
    chunkName->assign(reinterpret_cast<const char*>(whole.data() + 16), n);
    chunk->index = getU32(whole.data() + 16 + n);
    chunk->flags = whole[20 + n];
    chunk->count = getU16(whole.data() + 21 + n);
    return true;
}

SimUploadReceiver::Answer SimUploadReceiver::Shared::take(const Bytes& whole, int* rebootMsOut,
                                                          std::function<void()>* holdOut) {
    std::string chunkName;
    Chunk chunk;
    if (!checkLayout(whole, &chunkName, &chunk)) return Answer::Silent;
    const bool opening = chunk.flags == kFirst || chunk.flags == kOnly;
    if (opening || !inProgress) {
        if (!opening) fail("flags " + std::to_string(chunk.flags) + " without a first chunk");
        inProgress = true;
        seen.name = chunkName;
        seen.file.clear();
        seen.fileSize = 0;
        seen.chunks.clear();
        seen.complete = false;
        ++seen.uploadsStarted;
    }
    if (chunk.flags != kFirst && chunk.flags != kMiddle && chunk.flags != kLast && chunk.flags != kOnly)
        fail("flags " + std::to_string(chunk.flags));
    if (chunkName != seen.name) fail("name '" + chunkName + "' after '" + seen.name + "'");
    if (chunk.index != seen.chunks.size()) fail("index " + std::to_string(chunk.index));
    if (chunk.count == 0 || chunk.count > kDataCapacity) fail("count " + std::to_string(chunk.count));
    const bool closing = chunk.flags == kLast || chunk.flags == kOnly;
    if (!closing && chunk.count != kDataCapacity) fail("count " + std::to_string(chunk.count) + " before the last");

    const size_t count = chunk.count < kDataCapacity ? chunk.count : kDataCapacity;
    const auto* data = whole.data() + 23 + chunkName.size();
    if (keepData) seen.file.insert(seen.file.end(), data, data + count);
    seen.fileSize += count;
    seen.chunks.push_back(chunk);
    if (!closing) return chunk.flags == kFirst ? firstAnswer : Answer::Silent;
    inProgress = false;
    seen.complete = true;
    seen.lastChunkArrived = std::chrono::steady_clock::now();
    ++seen.uploadsCompleted;
    *rebootMsOut = rebootMs;
    *holdOut = beforeLastAnswer;
    changed.notify_all();
    return lastAnswer;
}

SimUploadReceiver::SimUploadReceiver(SimCamera& camera) : m_shared(std::make_shared<Shared>()) {
    std::shared_ptr<Shared> shared = m_shared;
    camera.setHandler(kUpdateFirmware, [shared, &camera](SimLink& link, const SimPacket& packet, const Bytes& whole) {
        int rebootMs = -1;
        bool rebootSilent = false;
        std::function<void()> hold;
        Answer answer;
        {
            std::lock_guard<std::mutex> guard(shared->mutex);
            answer = shared->take(whole, &rebootMs, &hold);
            rebootSilent = shared->rebootSilent;
        }
        if (hold) hold();
        if (answer == Answer::Accept || answer == Answer::Refuse)
            link.reply(packet.command, makeReply(packet.command, 0, answer == Answer::Accept ? 1 : 0));
        else if (answer == Answer::Close)
            link.hangUp();
        if (rebootMs >= 0) camera.reboot(rebootMs, rebootSilent);
    });
}

SimUploadReceiver::~SimUploadReceiver() = default;

void SimUploadReceiver::setBeforeLastAnswer(std::function<void()> hold) {
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->beforeLastAnswer = std::move(hold);
}

void SimUploadReceiver::setFirstAnswer(Answer answer) {
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->firstAnswer = answer;
}

void SimUploadReceiver::setLastAnswer(Answer answer) {
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->lastAnswer = answer;
}

void SimUploadReceiver::setRebootAfterUpload(int downMs, bool silent) {
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->rebootMs = downMs;
    m_shared->rebootSilent = silent;
}

void SimUploadReceiver::setKeepData(bool keep) {
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->keepData = keep;
}

SimUploadReceiver::State SimUploadReceiver::snapshot() const {
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    return m_shared->seen;
}

bool SimUploadReceiver::waitUploads(int completed, int ms) const {
    std::unique_lock<std::mutex> guard(m_shared->mutex);
    return m_shared->changed.wait_for(guard, std::chrono::milliseconds(ms),
                                      [&] { return m_shared->seen.uploadsCompleted >= completed; });
}

void SimUploadReceiver::clear() {
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->inProgress = false;
    m_shared->seen = State();
}

}  // namespace sim
