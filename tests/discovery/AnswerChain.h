#pragma once
// Answer times of cameras for a search's quiet window: each answer comes well inside the window
// opened by the one before it, the last listed ones long after a window counted from the request
// or from the first answer had closed, and the straggler well after the window of the last one.

#include <vector>

namespace answer_chain {

inline const std::vector<int> kListedDelaysMs{700, 1400, 2100, 2800, 3500};
constexpr int kStragglerDelayMs = 7000;

}  // namespace answer_chain
