// WS-Discovery probe over SOAP over UDP, from one local interface.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "OnvifCall.h"
#include "OnvifClient.h"
#include "OnvifContext.h"

extern struct Namespace namespaces[];

namespace {

constexpr int kProbes = 4;
constexpr int kProbeTimeoutSeconds = 2;  // receive (per datagram), send and connect
constexpr int kStoredPauseMs = 1;        // after each stored service address
constexpr size_t kFormatBuffer = 1024;
constexpr size_t kMessageIdBuffer = 100;
constexpr int kContextFailureLine = 192;  // the number of the "soap = NULL" diagnostic
// Devices answer every probe at once, while the client still pauses after it. An answer of 2 to
// 3 KB takes about 4.4 KB of receive buffer, so the answers of the 256-record cap need about 1.1 MB;
// the 64 KB that the toolkit asks for hold 30.
constexpr int kProbeReceiveBufferBytes = 4 << 20;
const char kProbeEndpoint[] = "soap.udp://239.255.255.250:3702/";
const char kProbeTo[] = "urn:schemas-xmlsoap-org:ws:2005:04:discovery";
const char kProbeAction[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe";
const char kVideoTransmitter[] = "tdn:NetworkVideoTransmitter";
const char kMessageIdFormat[] = "urn:uuid:%ud68a-1dd2-11b2-a105-%02X%02X%02X%02X%02X%02X";

using SocketOpener = SOAP_SOCKET (*)(struct soap*, const char*, const char*, int);

// The toolkit's socket opener, kept while the discovery's own opener wraps it.
struct ProbeOpener {
    SocketOpener toolkitOpen;
    bool capReported = false;  // the system's limit on the receive buffer, told once per discovery
};

// Zeroed text of the given size in memory of the context.
char* contextText(struct soap* ctx, size_t size, const char* text) {
    char* buffer = static_cast<char*>(soap_malloc(ctx, size));
    if (!buffer) return nullptr;
    std::memset(buffer, 0, size);
    const size_t length = std::strlen(text);
    std::memcpy(buffer, text, length < size ? length : size - 1);
    return buffer;
}

// Widens the receive buffer for the answers of the record cap. The system cuts a larger request to
// its limit (net.core.rmem_max) without failing, so this asks for the most it allows; Linux reports
// twice the accepted size (the other half is its bookkeeping).
void widenReceiveBuffer(SOAP_SOCKET sk, ProbeOpener* opener) {
    const int asked = kProbeReceiveBufferBytes;
    ::setsockopt(sk, SOL_SOCKET, SO_RCVBUF, &asked, sizeof asked);
    int reported = 0;
    socklen_t size = sizeof reported;
    if (::getsockopt(sk, SOL_SOCKET, SO_RCVBUF, &reported, &size) != 0 || reported / 2 >= asked || opener->capReported)
        return;
    opener->capReported = true;
    onvif_trace("Receive buffer of the probe socket limited by the system (net.core.rmem_max): %d of %d bytes\n",
                reported / 2, asked);
}

// The toolkit's opener, then a wide receive buffer and a bind of a multicast UDP socket to the
// interface address, so that the probe leaves from it and unicast answers come back to it.
SOAP_SOCKET openOnInterface(struct soap* ctx, const char* endpoint, const char* host, int port) {
    ProbeOpener* opener = static_cast<ProbeOpener*>(ctx->user);
    SOAP_SOCKET sk = opener->toolkitOpen(ctx, endpoint, host, port);
    if (!soap_valid_socket(sk) || !(ctx->omode & SOAP_IO_UDP) || !ctx->ipv4_multicast_if || ctx->ipv6_multicast_if)
        return sk;
    widenReceiveBuffer(sk, opener);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = 0;
    std::memcpy(&local.sin_addr, ctx->ipv4_multicast_if, sizeof local.sin_addr);
    if (::bind(sk, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) return sk;
    const int error = errno;
    onvif_trace("bind() to the interface failed: %s\n", std::strerror(error));
    soap_set_receiver_error(ctx, std::strerror(error), "bind failed in tcp_connect()", SOAP_TCP_ERROR);
    ctx->errnum = error;
    ctx->fclosesocket(ctx, sk);
    return SOAP_INVALID_SOCKET;
}

struct ReceiveTally {
    int used = 0;
    int dropped = 0;
};

// Examines the first match of one ProbeMatches message; true when it takes a record, whose service
// address is then left in workBuffer (empty for a record that stays empty).
bool takesRecord(const wsdd__ProbeMatchesType* matches, char* workBuffer) {
    std::memset(workBuffer, 0, kOnvifServiceAddressBuffer);
    if (matches->__sizeProbeMatch < 1 || !matches->ProbeMatch) return true;  // an empty record
    const wsdd__ProbeMatchType& match = matches->ProbeMatch[0];
    if (!match.Types || std::strcmp(match.Types, kVideoTransmitter) != 0) {
        onvif_trace("Found a NVR or DVR Device:%s\n", match.XAddrs ? match.XAddrs : "");
        return false;
    }
    if (!match.XAddrs) return true;
    if (std::strlen(match.XAddrs) >= size_t(kOnvifServiceAddressBuffer)) {
        onvif_trace("XAddrs too long, not stored: %zu characters\n", std::strlen(match.XAddrs));
        return true;
    }
    onvif_normalize_xaddr(workBuffer, match.XAddrs);
    return true;
}

// Reads ProbeMatches until a receive fails; the result is that receive's error.
int receiveMatches(struct soap* ctx, OnvifDeviceRecord* records, ReceiveTally* tally) {
    char workBuffer[kOnvifServiceAddressBuffer] = {};
    for (;;) {
        __wsdd__ProbeMatches reply;
        if (soap_recv___wsdd__ProbeMatches(ctx, &reply) != SOAP_OK) return ctx->error;
        // A body in a namespace the table does not bind decodes as nothing: not a ProbeMatches message.
        if (!reply.wsdd__ProbeMatches) return ctx->error = SOAP_NO_TAG;
        if (!takesRecord(reply.wsdd__ProbeMatches, workBuffer)) continue;
        if (tally->used == kOnvifMaxRecords) {
            ++tally->dropped;
            continue;
        }
        if (workBuffer[0]) {
            onvif::copyField(records[tally->used].serviceAddress, workBuffer);
            std::this_thread::sleep_for(std::chrono::milliseconds(kStoredPauseMs));
        }
        ++tally->used;
    }
}

// One probe with a freshly built header; header stays the context's until the replies are read.
int sendProbe(struct soap* ctx, SOAP_ENV__Header* header, const OnvifTiming& timing) {
    onvif_init_probe_header(ctx, header);
    const int timeout = OnvifContext::toolkitTimeout(timing.probeTimeoutMs);
    ctx->recv_timeout = ctx->send_timeout = ctx->connect_timeout = timeout;
    wsdd__ProbeType probe;
    probe.Types = soap_strdup(ctx, kVideoTransmitter);
    probe.Scopes = soap_new_wsdd__ScopesType(ctx);
    if (probe.Scopes) probe.Scopes->__item = soap_strdup(ctx, "");
    return soap_send___wsdd__Probe(ctx, kProbeEndpoint, nullptr, &probe);
}

}  // namespace

void onvif_init_probe_header(struct soap* ctx, struct SOAP_ENV__Header* header) {
    soap_set_namespaces(ctx, namespaces);
    ctx->recv_timeout = ctx->send_timeout = ctx->connect_timeout = kProbeTimeoutSeconds;
    soap_default_SOAP_ENV__Header(ctx, header);
    char messageId[kFormatBuffer];
    std::srand(unsigned(std::time(nullptr)));
    const unsigned number = unsigned(std::rand() % 9000 + 1000);
    std::snprintf(messageId, sizeof messageId, kMessageIdFormat, number, 1, 2, 3, 4, 5, 6);
    header->wsa__MessageID = contextText(ctx, kMessageIdBuffer, messageId);
    header->wsa__To = contextText(ctx, kFormatBuffer, kProbeTo);
    header->wsa__Action = contextText(ctx, kFormatBuffer, kProbeAction);
    ctx->header = header;
}

int onvif_discover_devices(int* count, OnvifDeviceRecord* records, const char* localIp, const OnvifTiming& timing) {
    OnvifContext context;
    struct soap* ctx = context.get();
    if (!ctx) {
        onvif_trace("[%d]soap = NULL\n", kContextFailureLine);
        return 0;
    }
    in_addr interfaceAddress{};
    interfaceAddress.s_addr = inet_addr(localIp);
    ctx->ipv4_multicast_if = static_cast<char*>(soap_malloc(ctx, sizeof interfaceAddress));
    if (ctx->ipv4_multicast_if) std::memcpy(ctx->ipv4_multicast_if, &interfaceAddress, sizeof interfaceAddress);
    ProbeOpener opener{ctx->fopen};
    ctx->user = &opener;
    ctx->fopen = openOnInterface;

    SOAP_ENV__Header header;
    int sent = SOAP_OK;
    for (int probe = 0; probe < kProbes; ++probe) {
        sent = sendProbe(ctx, &header, timing);
        std::this_thread::sleep_for(std::chrono::milliseconds(timing.probePauseMs));
    }
    if (sent != SOAP_OK) {
        *count = 0;
        return sent;
    }
    ReceiveTally tally;
    const int received = receiveMatches(ctx, records, &tally);
    if (tally.dropped > 0) onvif_trace("ProbeMatches beyond %d records dropped: %d\n", kOnvifMaxRecords, tally.dropped);
    *count = tally.used;
    return tally.used > 0 ? 0 : received;
}
