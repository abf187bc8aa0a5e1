#pragma once
// Collects camwire's trace lines for the duration of a test.

#include <camwire/Hooks.h>

#include "LineCollector.h"

class TraceCapture : public LineCollector<TraceCapture> {
public:
    TraceCapture() {
        clear();
        camwire::setTraceSink(&TraceCapture::add);
    }
    ~TraceCapture() { camwire::setTraceSink(nullptr); }
};
