#pragma once

#include <string>
#include <vector>

namespace sim {

// One network interface as a simulated ONVIF device reports it.
struct SimOnvifInterface {
    std::string token = "eth0";
    std::string hwAddress = "00:11:22:33:44:55";
    bool dhcp = false;
    std::string manualAddress = "192.168.1.64";
    int prefixLength = 24;
    std::string dhcpAddress = "192.168.1.164";
};

// What a simulated ONVIF device answers from; the writes change it.
struct SimOnvifState {
    std::string manufacturer = "SimWorks";
    std::string model = "SimCam-IP";
    std::string firmware = "V5.4.0 build 210101";
    std::string serial = "SN0001";
    std::string hardwareId = "HW-88";
    std::vector<SimOnvifInterface> interfaces{SimOnvifInterface()};
    std::vector<std::string> gateways{"192.168.1.1"};
    bool dnsFromDhcp = false;
    std::vector<std::string> dnsFromDhcpServers;
    std::vector<std::string> dnsManual{"192.168.1.2"};
    std::vector<std::string> profiles{"Profile_1", "Profile_2"};  // tokens
    std::string mediaXAddr;  // the media service address GetCapabilities names; empty: the service's own
    bool rebootNeeded = false;
};

}  // namespace sim
