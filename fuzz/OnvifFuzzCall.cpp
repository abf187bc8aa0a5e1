#include "OnvifFuzzCall.h"

#include <cstring>
#include <memory>
#include <string>

#include "onvif/OnvifClient.h"
#include "onvif/OnvifContext.h"
#include "stdsoap2.h"

namespace {

using Query = int (*)(struct soap*, const char*, const char*, const char*, OnvifDeviceRecord*, int);

constexpr Query kQueries[] = {
    onvif_get_device_information, onvif_get_network_interfaces, onvif_get_default_gateway,
    onvif_get_dns,                onvif_get_stream_uris,
};
static_assert(sizeof kQueries / sizeof kQueries[0] + 1 == OnvifFuzzCall::kCount, "one tag per call");

SOAP_SOCKET (*g_toolkitOpen)(struct soap*, const char*, const char*, int) = nullptr;

// Connects to the fuzzed device only; any other host fails as an unreachable one would.
SOAP_SOCKET deviceOnlyOpen(struct soap* ctx, const char* endpoint, const char* host, int port) {
    if (std::strcmp(host, kOnvifFuzzDevice) != 0) {
        ctx->error = SOAP_TCP_ERROR;
        return SOAP_INVALID_SOCKET;
    }
    return g_toolkitOpen(ctx, endpoint, host, port);
}

std::string endpoint() {
    return std::string("http://") + kOnvifFuzzDevice + ":" + std::to_string(kOnvifFuzzPort) + "/onvif/device_service";
}

void query(struct soap* ctx, Query call) {
    // Exactly one record, so that a write past it shows.
    auto records = std::make_unique<OnvifDeviceRecord[]>(1);
    call(ctx, endpoint().c_str(), kOnvifFuzzUser, kOnvifFuzzPassword, records.get(), 0);
}

void writeNetwork(int waitMs) {
    OnvifDeviceRecord record{};
    std::strcpy(record.dhcp, "0");
    std::strcpy(record.ip, "192.168.1.70");
    std::strcpy(record.mask, "255.255.255.0");
    std::strcpy(record.gateway, "192.168.1.1");
    std::strcpy(record.dns, "192.168.1.2");
    OnvifTiming timing;
    timing.writeTimeoutMs = waitMs;
    timing.writeConnectTimeoutMs = waitMs;
    int callError = 0;
    onvif_set_network_config(endpoint().c_str(), kOnvifFuzzUser, kOnvifFuzzPassword, record, &callError, timing);
}

}  // namespace

void OnvifFuzzCall::prepare(struct soap* ctx, int waitMs) {
    ctx->recv_timeout = ctx->send_timeout = ctx->connect_timeout = OnvifContext::toolkitTimeout(waitMs);
    g_toolkitOpen = ctx->fopen;
    ctx->fopen = deviceOnlyOpen;
}

void OnvifFuzzCall::run(struct soap* ctx, uint8_t tag, int waitMs) {
    const int which = tag % kCount;
    if (which < kCount - 1)
        query(ctx, kQueries[which]);
    else
        writeNetwork(waitMs);
}
