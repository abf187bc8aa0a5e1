#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "SimMulticastResponder.h"

namespace sim {

// How a simulated ONVIF device answers WS-Discovery Probes.
struct OnvifDiscoveryOptions {
    std::string xaddrs;                                // service address text; empty: none in the match
    std::string types = "dn:NetworkVideoTransmitter";  // "dn" is bound to the ONVIF network namespace
    bool twoMatches = false;                           // a second match (another type and address) follows
    bool noMatch = false;                              // ProbeMatches without any match
    bool version2009 = false;                          // the WS-Discovery 2009/01 namespaces
    bool illFormed = false;                            // a broken envelope
    bool silent = false;                               // no answer
    bool fullSize = false;                             // about 2 KB, as a device with many services answers
    int delayMs = 0;  // each answer on its own, after this wait; with 0 all devices answer at the same moment
    int answers = 1;  // answers to each probe, 2 ms apart; the k-th names the path "/k" after xaddrs
};

// Answers every WS-Discovery 2005/04 Probe on 239.255.255.250:3702 with a ProbeMatches as a real
// device sends it, with prefixes of its own ("s:", "a:", "d:"), to the sender's address and port.
class SimOnvifDiscovery : public SimMulticastResponder {
public:
    SimOnvifDiscovery(std::string address, OnvifDiscoveryOptions options);
    ~SimOnvifDiscovery() override;

    // What arrived and how large an answer is, taken at one moment.
    struct State {
        std::vector<std::pair<std::string, std::string>> probes;  // sender ("a.b.c.d:port") and text
        size_t answerSize = 0;  // bytes of the answer that the current options give to a probe
    };

    void setOptions(const OnvifDiscoveryOptions& options);
    State snapshot() const;

protected:
    void onDatagram(const Bytes& data, const sockaddr_in& from) override;

private:
    OnvifDiscoveryOptions options() const;
    std::string probeMatches(const std::string& relatesTo, const OnvifDiscoveryOptions& o) const;

    mutable std::mutex m_mutex;
    OnvifDiscoveryOptions m_options;
    std::vector<std::pair<std::string, std::string>> m_probes;
};

}  // namespace sim
