#include "SimSearchCamera.h"

namespace sim {

SimSearchCamera::SimSearchCamera(const std::string& address, const std::string& name, const std::string& platform)
    : camera(address), discovery(address), textSearch(address, platform) {
    camera.setDeviceInfo(name, "SN" + address, "V1.0.0");
}

bool SimSearchCamera::start() { return camera.start() && discovery.start() && textSearch.start(); }

void SimSearchCamera::stop() {
    textSearch.stop();
    discovery.stop();
    camera.stop();
}

}  // namespace sim
