#pragma once
// Hooks a host program or a test may install.

#include "camwire/Export.h"

namespace camwire {

// Receives each trace line. The default writes to standard error only when CAMWIRE_TRACE=1.
using TraceSink = void (*)(const char* line);
CAMWIRE_EXPORT void setTraceSink(TraceSink sink);

// Shows the failure alert of the camera-movement commands and returns when it is closed.
// The default writes the text to standard error. Passing null restores the default.
using AlertHandler = void (*)(const char* text);
CAMWIRE_EXPORT void setAlertHandler(AlertHandler handler);

}  // namespace camwire
