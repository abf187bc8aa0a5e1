#pragma once

#include <string>

#include "SimCamera.h"
#include "SimOnvifDevice.h"
#include "SimOnvifDiscovery.h"

namespace sim {

// A camera with an ONVIF device: command port, web port, the ONVIF SOAP endpoint on port 8080 and
// a WS-Discovery responder naming its service address. Its reported IP is 192.168.1.x for the
// camera's 127.0.x.y address, its hardware address is made from the same number.
class SimOnvifCamera {
public:
    explicit SimOnvifCamera(const std::string& address, uint16_t mediaPort = 0);
    bool start();
    void stop();

    SimCamera camera;
    SimOnvifDevice device;
    SimOnvifDiscovery discovery;
};

}  // namespace sim
