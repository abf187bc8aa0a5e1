#include "platform/AutoResetEvent.h"

#include <chrono>

namespace camwire {

AutoResetEvent::AutoResetEvent(bool signalled) : signalled_(signalled) {}

void AutoResetEvent::set() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        signalled_ = true;
    }
    cond_.notify_one();
}

void AutoResetEvent::wait() {
    std::unique_lock<std::mutex> guard(mutex_);
    cond_.wait(guard, [this] { return signalled_; });
    signalled_ = false;
}

bool AutoResetEvent::waitFor(int ms) {
    std::unique_lock<std::mutex> guard(mutex_);
    if (!cond_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return signalled_; })) return false;
    signalled_ = false;
    return true;
}

}  // namespace camwire
