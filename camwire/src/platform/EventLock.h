#pragma once

#include "platform/AutoResetEvent.h"

namespace camwire {

// Holds an auto-reset event used as a lock for one scope: waits for it on entry, signals it on exit,
// so no return path can leave it held.
class EventLock {
public:
    explicit EventLock(AutoResetEvent& event);
    ~EventLock();
    EventLock(const EventLock&) = delete;
    EventLock& operator=(const EventLock&) = delete;

private:
    AutoResetEvent& m_event;
};

}  // namespace camwire
