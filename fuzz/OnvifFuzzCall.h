#pragma once
// The ONVIF client calls of the onvif_reply target, against the device at kOnvifFuzzDevice. A
// client may connect to that device only: an address from a response never leaves loopback.

#include <cstdint>

struct soap;

constexpr const char* kOnvifFuzzDevice = "127.0.0.2";
constexpr uint16_t kOnvifFuzzPort = 8080;
constexpr const char* kOnvifFuzzUser = "admin";
constexpr const char* kOnvifFuzzPassword = "onvif-sim";

namespace OnvifFuzzCall {

// The number of calls a tag chooses from: the five queries and the network write.
constexpr int kCount = 6;

// Sets ctx's time-outs to waitMs and lets it connect to the fuzzed device only.
void prepare(struct soap* ctx, int waitMs);
// Runs call tag % kCount: a query on ctx, or the network write, which makes a context of its own.
void run(struct soap* ctx, uint8_t tag, int waitMs);

}  // namespace OnvifFuzzCall
