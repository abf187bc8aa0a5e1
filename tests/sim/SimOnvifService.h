#pragma once

#include <string>

#include "SimOnvifState.h"

namespace sim {

// The ten ONVIF operations of a simulated device: each answer is the SOAP 1.2 envelope a device
// sends, built from the state (and the writes applied to it). Prefixes are the device's own
// ("s:", "dev:", "med:", "sch:"), not those of the client.
class SimOnvifService {
public:
    // mediaAddress: the media service address that GetCapabilities reports; host: the device's address.
    explicit SimOnvifService(std::string mediaAddress, std::string host);

    static bool isMediaOperation(const std::string& operation);
    // Empty when the operation is not one of the ten.
    std::string answer(const std::string& operation, const std::string& request, SimOnvifState& state) const;
    // A response element without any content: a device that leaves out what the client needs.
    static std::string emptyAnswer(const std::string& operation);
    static std::string fault(bool sender, const std::string& subcode, const std::string& reason);

private:
    static std::string envelope(const std::string& body);
    std::string capabilities(const SimOnvifState& state) const;
    static std::string networkInterfaces(const SimOnvifState& state);
    static std::string dns(const SimOnvifState& state);
    static std::string gateway(const SimOnvifState& state);
    static std::string profiles(const SimOnvifState& state);
    std::string streamUri(const std::string& request) const;
    static std::string setNetworkInterfaces(const std::string& request, SimOnvifState& state);
    static void setDns(const std::string& request, SimOnvifState& state);

    const std::string m_mediaAddress;
    const std::string m_host;
};

}  // namespace sim
