#include "platform/Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace camwire {
namespace {

constexpr int kTraceBufferSize = 1024;

void stderrSink(const char* line) { std::fputs(line, stderr); }

bool traceSwitchOn() {
    const char* value = std::getenv("CAMWIRE_TRACE");
    return value && std::strcmp(value, "1") == 0;
}

std::atomic<TraceSink>& currentSink() {
    static std::atomic<TraceSink> sink{traceSwitchOn() ? stderrSink : nullptr};
    return sink;
}

}  // namespace

void setTraceSink(TraceSink sink) { currentSink().store(sink); }

void DebugTrace(const char* format, ...) {
    TraceSink sink = currentSink().load();
    if (!sink) return;
    char buffer[kTraceBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    sink(buffer);
}

}  // namespace camwire
