#include "platform/AutoResetEvent.h"

#include <chrono>

namespace camwire {

AutoResetEvent::AutoResetEvent(bool signalled) : m_signalled(signalled) {}

void AutoResetEvent::set() {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_signalled = true;
    }
    m_cond.notify_one();
}

void AutoResetEvent::wait() {
    std::unique_lock<std::mutex> guard(m_mutex);
    m_cond.wait(guard, [this] { return m_signalled; });
    m_signalled = false;
}

bool AutoResetEvent::waitFor(int ms) {
    std::unique_lock<std::mutex> guard(m_mutex);
    if (!m_cond.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_signalled; })) return false;
    m_signalled = false;
    return true;
}

}  // namespace camwire
