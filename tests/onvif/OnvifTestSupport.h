#pragma once
// Shared parts of the ONVIF client tests: the client's diagnostics, short waits, simulated devices.

#include <memory>
#include <string>
#include <vector>

#include "LineCollector.h"
#include "SimNetwork.h"
#include "SimOnvifCamera.h"
#include "onvif/OnvifTiming.h"
#include "onvif/OnvifTrace.h"

// The account the simulated devices of the tests check.
constexpr const char* kOnvifUser = "admin";
constexpr const char* kOnvifPassword = "onvif-sim";
// The local address the client searches from.
constexpr const char* kLocalAddress = "127.0.0.1";

// The calls the queries of one device make, in order.
inline const std::vector<std::string>& deviceQueryOrder() {
    static const std::vector<std::string> order{"GetDeviceInformation",
                                                "GetNetworkInterfaces",
                                                "GetNetworkDefaultGateway",
                                                "GetCapabilities",
                                                "GetProfiles",
                                                "GetStreamUri",
                                                "GetStreamUri",
                                                "GetDNS"};
    return order;
}

// Collects the client's diagnostic lines for the lifetime of the object.
class OnvifTraceCapture : public LineCollector<OnvifTraceCapture> {
public:
    OnvifTraceCapture() {
        clear();
        onvif_set_trace_sink(&OnvifTraceCapture::add);
    }
    ~OnvifTraceCapture() { onvif_set_trace_sink(nullptr); }
};

// Waits short enough for a suite: 300 ms after the last reply instead of 2 s, 1 s per call.
inline OnvifTiming shortOnvifTiming() {
    OnvifTiming t;
    t.probeTimeoutMs = 300;
    t.queryTimeoutMs = 1000;
    t.writeTimeoutMs = 1000;
    t.writeConnectTimeoutMs = 1000;
    return t;
}

// n started cameras on 127.0.0.2 and up; released with the vector.
inline std::vector<std::unique_ptr<sim::SimOnvifCamera>> startOnvifCameras(int n, int first = 0) {
    std::vector<std::unique_ptr<sim::SimOnvifCamera>> cameras;
    for (int i = first; i < first + n; ++i) {
        auto camera = std::make_unique<sim::SimOnvifCamera>(sim::cameraAddress(i));
        if (!camera->start()) return {};
        cameras.push_back(std::move(camera));
    }
    return cameras;
}
