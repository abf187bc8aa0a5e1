#pragma once

#include "Timeouts.h"

namespace camwire {

// The test hook of the time limits: while the object lives, sessions read limits instead of the
// ones in force before it. For tests and fuzz targets linked to the static library; create it
// before the sessions it is meant for and release it (in reverse order) after they have ended.
class TimeoutOverride {
public:
    explicit TimeoutOverride(const Timeouts& limits);
    ~TimeoutOverride();
    TimeoutOverride(const TimeoutOverride&) = delete;
    TimeoutOverride& operator=(const TimeoutOverride&) = delete;

private:
    const Timeouts m_previous;
};

}  // namespace camwire
