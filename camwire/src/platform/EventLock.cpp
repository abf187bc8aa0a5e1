#include "platform/EventLock.h"

namespace camwire {

EventLock::EventLock(AutoResetEvent& event) : m_event(event) { m_event.wait(); }

EventLock::~EventLock() { m_event.set(); }

}  // namespace camwire
