#include "SimOnvifCamera.h"

#include <arpa/inet.h>

#include <cstdio>

namespace sim {
namespace {

OnvifDiscoveryOptions answering(const std::string& serviceAddress) {
    OnvifDiscoveryOptions o;
    o.xaddrs = serviceAddress;
    return o;
}

SimOnvifState stateFor(const std::string& address) {
    in_addr ip{};
    inet_pton(AF_INET, address.c_str(), &ip);
    const uint32_t host = ntohl(ip.s_addr);
    const unsigned third = (host >> 8) & 0xFF, last = host & 0xFF;
    SimOnvifState state;
    char mac[18];
    std::snprintf(mac, sizeof mac, "00:1A:2B:00:%02X:%02X", third, last);
    state.interfaces[0].hwAddress = mac;
    state.interfaces[0].manualAddress = "192.168." + std::to_string(third + 1) + "." + std::to_string(last);
    state.serial = "SN" + address;
    return state;
}

}  // namespace

SimOnvifCamera::SimOnvifCamera(const std::string& address, uint16_t mediaPort)
    : camera(address),
      device(camera.listener(), SimOnvifDevice::kDefaultPort, mediaPort),
      discovery(address, answering(device.serviceAddress())) {
    device.setState(stateFor(address));
}

bool SimOnvifCamera::start() { return camera.start() && discovery.start(); }

void SimOnvifCamera::stop() {
    discovery.stop();
    camera.stop();
}

}  // namespace sim
