#pragma once

#include <string>

#include "SimCamera.h"
#include "SimDiscoveryResponder.h"
#include "SimTextSearchResponder.h"

namespace sim {

// A camera that both searches find: command port (its information block carries name), a
// WS-Discovery responder and a text-search responder (which reports platform).
class SimSearchCamera {
public:
    SimSearchCamera(const std::string& address, const std::string& name, const std::string& platform);
    bool start();
    void stop();

    SimCamera camera;
    SimDiscoveryResponder discovery;
    SimTextSearchResponder textSearch;
};

}  // namespace sim
