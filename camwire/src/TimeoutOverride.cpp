#include "TimeoutOverride.h"

namespace camwire {
namespace {

Timeouts& inForce() {
    static Timeouts limits;
    return limits;
}

}  // namespace

const Timeouts& timeouts() { return inForce(); }

TimeoutOverride::TimeoutOverride(const Timeouts& limits) : m_previous(inForce()) { inForce() = limits; }

TimeoutOverride::~TimeoutOverride() { inForce() = m_previous; }

}  // namespace camwire
