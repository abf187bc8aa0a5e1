#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "SimMulticastResponder.h"

namespace sim {

// How a simulated camera answers WS-Discovery Probes.
struct DiscoveryOptions {
    int port = 0;              // port in the service address; 0: none
    std::string prefix = "d";  // namespace prefix of the discovery elements
    std::string path = "/onvif/device_service";
    std::string before;     // text ahead of the service address in XAddrs
    std::string after;      // text after it (a blank and another address, say)
    int delayMs = 0;        // wait before answering; datagrams in between are served meanwhile
    int randomDelayMs = 0;  // answer the sender after a random wait of 0 to this, drawn per answer
    bool toGroup = false;   // answer to the group instead of the sender
    bool helloBye = false;  // a Hello and a Bye to the sender ahead of the answer
    bool silent = false;    // answer nothing
};

// Answers every Probe on 239.255.255.250:3702 with a ProbeMatches naming the camera's
// device service address, sent from the camera's address.
class SimDiscoveryResponder : public SimMulticastResponder {
public:
    static constexpr const char* kGroup = "239.255.255.250";
    static constexpr uint16_t kPort = 3702;

    explicit SimDiscoveryResponder(std::string address, DiscoveryOptions options = {});
    ~SimDiscoveryResponder() override;

    // What arrived and what answers carry, taken at one moment.
    struct State {
        std::vector<std::string> probes;   // the Probes that arrived, whole
        std::vector<std::string> senders;  // where each of them came from, "a.b.c.d:port"
        std::string xaddrs;                // the service address text that answers carry
    };

    void setOptions(const DiscoveryOptions& options);
    State snapshot() const;

protected:
    void onDatagram(const Bytes& data, const sockaddr_in& from) override;

private:
    DiscoveryOptions options() const;
    std::string probeMatches(const std::string& relatesTo, const DiscoveryOptions& o) const;
    std::string announcement(const char* kind, const DiscoveryOptions& o);
    std::string xaddrsOf(const DiscoveryOptions& o) const;

    mutable std::mutex m_mutex;
    DiscoveryOptions m_options;
    std::vector<std::string> m_probes;
    std::vector<std::string> m_senders;
    int m_messageNumber = 0;
};

}  // namespace sim
