#pragma once
// Benchmarks talk to simulated cameras only inside the tests' private network namespace.

#include "SimNetwork.h"

// False, with a message, when the benchmark runs outside tools/netns.
inline bool requirePrivateNetwork() { return sim::requirePrivateNetwork("run inside tools/netns"); }
