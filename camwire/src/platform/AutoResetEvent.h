#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/RefCounted.h"

namespace camwire {

// An event that lets exactly one waiter through per signal, then resets itself.
class AutoResetEvent : public RefCounted {
public:
    explicit AutoResetEvent(bool signalled = false);
    void set();
    void wait();
    // Returns true when signalled within the limit.
    bool waitFor(int ms);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_signalled;
};

}  // namespace camwire
