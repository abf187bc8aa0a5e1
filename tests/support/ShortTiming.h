#pragma once
// The jobs' waits, shortened for tests; the 30 probes stay.

#include "core/DeviceAccount.h"
#include "jobs/UpgradeTiming.h"

constexpr int kShortStartMs = 10;

inline UpgradeTiming shortUpgradeTiming() {
    UpgradeTiming t;
    t.startPauseMs = kShortStartMs;
    t.rebootWaitMs = 100;
    t.probeWaitMs = 200;
    t.probePauseMs = 50;
    return t;
}

// The account of the simulated cameras the tests set up.
inline DeviceAccount testAccount() { return {"admin", "pw1234"}; }
