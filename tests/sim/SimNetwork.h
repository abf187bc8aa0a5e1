#pragma once

#include <string>

namespace sim {

// Address of the i-th simulated camera: 127.0.0.2 to 127.0.0.254, then 127.0.1.x and up.
std::string cameraAddress(int index);

// True when this process runs in the tests' private network namespace (only lo).
bool inPrivateNetwork(std::string* why = nullptr);

}  // namespace sim
