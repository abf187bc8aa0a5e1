#pragma once
// Benchmarks talk to simulated cameras only inside the tests' private network namespace.

#include <cstdio>
#include <string>

#include "SimNetwork.h"

// False, with a message, when the benchmark runs outside tools/netns.
inline bool requirePrivateNetwork() {
    std::string why;
    if (sim::inPrivateNetwork(&why)) return true;
    std::fprintf(stderr, "run inside tools/netns: %s\n", why.c_str());
    return false;
}
