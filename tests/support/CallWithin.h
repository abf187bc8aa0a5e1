#pragma once
// A call against a peer that may stay silent, bounded so that a wait that is wrong or missing fails
// the test within seconds instead of holding it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <utility>

constexpr int kReleasedCallMs = 30000;  // how long a call may still run after its peer let go

// Runs call on a thread of its own and returns its result. A call still running after limitMs is let go
// by release (its silent peer answers, closes or goes away) and then waited for; *inTime says whether
// it ended before that. A call that does not end even then aborts the run with a message.
template <typename Call>
auto callWithin(Call&& call, int limitMs, const std::function<void()>& release, bool* inTime) {
    auto done = std::async(std::launch::async, std::forward<Call>(call));
    *inTime = done.wait_for(std::chrono::milliseconds(limitMs)) == std::future_status::ready;
    if (!*inTime) {
        release();
        if (done.wait_for(std::chrono::milliseconds(kReleasedCallMs)) != std::future_status::ready) {
            std::fprintf(stderr, "A call still runs %d ms after its silent peer let go\n", kReleasedCallMs);
            std::abort();
        }
    }
    return done.get();
}
