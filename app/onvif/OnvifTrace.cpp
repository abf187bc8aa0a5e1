#include "OnvifTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr size_t kTraceBuffer = 1024;
std::atomic<OnvifTraceSink> g_sink{nullptr};

}  // namespace

void onvif_set_trace_sink(OnvifTraceSink sink) { g_sink = sink; }

void onvif_trace(const char* format, ...) {
    char line[kTraceBuffer];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (OnvifTraceSink sink = g_sink) {
        sink(line);
    } else {
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
}
