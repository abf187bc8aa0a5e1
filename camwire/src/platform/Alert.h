#pragma once

#include "camwire/Hooks.h"

namespace camwire {

// Shows a modal alert through the installed handler; the caller waits until it returns.
void showAlert(const char* text);

}  // namespace camwire
