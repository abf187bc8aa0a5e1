// ONVIF client responses: the input plays the device's HTTP endpoint at 127.0.0.2:8080. Each record
// is the whole HTTP response to the next connection; the first record's tag picks the client call.

#include <sys/socket.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "CameraPeer.h"
#include "FuzzGuard.h"
#include "FuzzRecords.h"
#include "OnvifFuzzCall.h"
#include "onvif/OnvifContext.h"
#include "onvif/OnvifTrace.h"
#include "stdsoap2.h"

namespace {

constexpr int kWaitMs = 500;  // bounds a fault that would wait; the device closes instead

size_t contentLength(const std::string& head) {
    static const char kName[] = "content-length:";
    std::string lower(head);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find(kName);
    return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + sizeof kName - 1, nullptr, 10);
}

// One request whole: its head up to the blank line, then a body of its Content-Length. False
// when the connection ends first.
bool readRequest(int fd) {
    std::string request;
    size_t headEnd = std::string::npos;
    size_t whole = 0;
    char buffer[8192];
    while (headEnd == std::string::npos || request.size() < whole) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        request.append(buffer, size_t(n));
        if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos)
            whole = headEnd + 4 + contentLength(request.substr(0, headEnd));
    }
    return true;
}

// The next record answers the request; the device closes after it.
void serveDevice(int fd, const std::vector<FuzzRecord>& records, size_t& next) {
    if (!readRequest(fd) || next >= records.size()) return;
    CameraPeer::writeAll(fd, records[next++].data);
    ::shutdown(fd, SHUT_WR);
}

// One context for every input, as a search keeps one for all its queries: a context is large.
class DeviceContext : public OnvifContext {
public:
    DeviceContext() { OnvifFuzzCall::prepare(get(), kWaitMs); }
};

void quietTrace(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    requirePrivateNetwork();
    onvif_set_trace_sink(quietTrace);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CameraPeer device(kOnvifFuzzDevice, kOnvifFuzzPort);
    static DeviceContext context;
    const std::vector<FuzzRecord> records = FuzzRecords::parse(data, size);
    if (records.empty()) return 0;
    size_t next = 0;
    device.begin([&records, &next](int fd) { serveDevice(fd, records, next); });
    OnvifFuzzCall::run(context.get(), records[0].tag, kWaitMs);
    device.end();
    soap_destroy(context.get());
    soap_end(context.get());
    return 0;
}
