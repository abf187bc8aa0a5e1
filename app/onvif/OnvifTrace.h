#pragma once
// Diagnostics of the ONVIF client: to standard output unless a sink is installed.

using OnvifTraceSink = void (*)(const char* line);

// Installs sink for every later line; null restores standard output.
void onvif_set_trace_sink(OnvifTraceSink sink);
void onvif_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
