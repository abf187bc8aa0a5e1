#pragma once
// Answer times of cameras for a search's quiet window of 2000 ms, polled every 100 ms. The first
// answer comes 1600 ms after the request and each further one 1600 ms after the one before it:
// read only when the window restarts at each answer and the poll step is short enough to read
// before the window closes. The straggler comes 2500 ms after the last one, after the window.

#include <vector>

namespace answer_chain {

inline const std::vector<int> kListedDelaysMs{1600, 3200, 4800};
constexpr int kStragglerDelayMs = 4800 + 2500;

}  // namespace answer_chain
