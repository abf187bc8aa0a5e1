#pragma once

#include "camwire/Hooks.h"

namespace camwire {

// Formats one trace line into a 1024-byte buffer (at most 1023 characters) and hands it to the sink.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace camwire
