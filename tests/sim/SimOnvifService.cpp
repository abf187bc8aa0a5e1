#include "SimOnvifService.h"

#include <cstdlib>

#include "SimXml.h"

namespace sim {
namespace {

std::string element(const std::string& name, const std::string& content) {
    return "<" + name + ">" + content + "</" + name + ">";
}

std::string flag(bool on) { return on ? "true" : "false"; }

std::string response(const std::string& prefix, const std::string& operation, const std::string& content) {
    return element(prefix + ":" + operation + "Response", content);
}

std::string ipv4Entry(const std::string& name, const std::string& address) {
    return element(name, element("sch:Type", "IPv4") + element("sch:IPv4Address", address));
}

std::string prefixed(const std::string& address, int prefixLength) {
    return element("sch:Address", address) + element("sch:PrefixLength", std::to_string(prefixLength));
}

}  // namespace

SimOnvifService::SimOnvifService(std::string mediaAddress, std::string host)
    : m_mediaAddress(std::move(mediaAddress)), m_host(std::move(host)) {}

bool SimOnvifService::isMediaOperation(const std::string& operation) {
    return operation == "GetProfiles" || operation == "GetStreamUri";
}

std::string SimOnvifService::envelope(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:dev=\"http://www.onvif.org/ver10/device/wsdl\" xmlns:med=\"http://www.onvif.org/ver10/media/wsdl\" "
           "xmlns:sch=\"http://www.onvif.org/ver10/schema\" xmlns:ter=\"http://www.onvif.org/ver10/error\">"
           "<s:Body>" +
           body + "</s:Body></s:Envelope>";
}

std::string SimOnvifService::fault(bool sender, const std::string& subcode, const std::string& reason) {
    return envelope(element("s:Fault", element("s:Code", element("s:Value", sender ? "s:Sender" : "s:Receiver") +
                                                             element("s:Subcode", element("s:Value", subcode))) +
                                           element("s:Reason", "<s:Text xml:lang=\"en\">" + reason + "</s:Text>")));
}

std::string SimOnvifService::emptyAnswer(const std::string& operation) {
    return envelope(response(isMediaOperation(operation) ? "med" : "dev", operation, ""));
}

std::string SimOnvifService::answer(const std::string& operation, const std::string& request,
                                    SimOnvifState& state) const {
    std::string content;
    if (operation == "GetDeviceInformation") {
        content = element("dev:Manufacturer", state.manufacturer) + element("dev:Model", state.model) +
                  element("dev:FirmwareVersion", state.firmware) + element("dev:SerialNumber", state.serial) +
                  element("dev:HardwareId", state.hardwareId);
    } else if (operation == "GetCapabilities") {
        content = capabilities(state);
    } else if (operation == "GetNetworkInterfaces") {
        content = networkInterfaces(state);
    } else if (operation == "SetNetworkInterfaces") {
        content = setNetworkInterfaces(request, state);
    } else if (operation == "GetDNS") {
        content = dns(state);
    } else if (operation == "SetDNS") {
        setDns(request, state);
    } else if (operation == "GetNetworkDefaultGateway") {
        content = gateway(state);
    } else if (operation == "SetNetworkDefaultGateway") {
        state.gateways = xmlTexts(request, "IPv4Address");
    } else if (operation == "GetProfiles") {
        content = profiles(state);
    } else if (operation == "GetStreamUri") {
        content = streamUri(request);
    } else {
        return std::string();
    }
    return envelope(response(isMediaOperation(operation) ? "med" : "dev", operation, content));
}

std::string SimOnvifService::capabilities(const SimOnvifState& state) const {
    // A device capability ahead of the media one, which the client does not read.
    return element(
        "dev:Capabilities",
        element("sch:Device", element("sch:XAddr", "http://" + m_host + "/onvif/device_service")) +
            element("sch:Media", element("sch:XAddr", state.mediaXAddr.empty() ? m_mediaAddress : state.mediaXAddr) +
                                     element("sch:StreamingCapabilities", element("sch:RTPMulticast", "false") +
                                                                              element("sch:RTP_TCP", "true") +
                                                                              element("sch:RTP_RTSP_TCP", "true"))));
}

std::string SimOnvifService::networkInterfaces(const SimOnvifState& state) {
    std::string all;
    for (const SimOnvifInterface& i : state.interfaces) {
        std::string config = element("sch:Manual", prefixed(i.manualAddress, i.prefixLength));
        if (i.dhcp) config += element("sch:FromDHCP", prefixed(i.dhcpAddress, i.prefixLength));
        config += element("sch:DHCP", flag(i.dhcp));
        all += "<dev:NetworkInterfaces token=\"" + i.token + "\">" + element("sch:Enabled", "true") +
               element("sch:Info", element("sch:Name", i.token) + element("sch:HwAddress", i.hwAddress) +
                                       element("sch:MTU", "1500")) +
               element("sch:IPv4", element("sch:Enabled", "true") + element("sch:Config", config)) +
               "</dev:NetworkInterfaces>";
    }
    return all;
}

std::string SimOnvifService::setNetworkInterfaces(const std::string& request, SimOnvifState& state) {
    const std::string token = xmlText(request, "InterfaceToken");
    for (SimOnvifInterface& i : state.interfaces) {
        if (i.token != token) continue;
        i.dhcp = xmlText(request, "DHCP") == "true";
        std::string manual;
        if (xmlElement(request, "Manual", &manual)) {
            i.manualAddress = xmlText(manual, "Address");
            i.prefixLength = std::atoi(xmlText(manual, "PrefixLength").c_str());
        }
    }
    return element("dev:RebootNeeded", flag(state.rebootNeeded));
}

std::string SimOnvifService::dns(const SimOnvifState& state) {
    std::string content = element("sch:FromDHCP", flag(state.dnsFromDhcp));
    for (const std::string& server : state.dnsFromDhcpServers) content += ipv4Entry("sch:DNSFromDHCP", server);
    for (const std::string& server : state.dnsManual) content += ipv4Entry("sch:DNSManual", server);
    return element("dev:DNSInformation", content);
}

void SimOnvifService::setDns(const std::string& request, SimOnvifState& state) {
    state.dnsFromDhcp = xmlText(request, "FromDHCP") == "true";
    state.dnsManual.clear();
    for (const std::string& entry : xmlTexts(request, "DNSManual"))
        state.dnsManual.push_back(xmlText(entry, "IPv4Address"));
}

std::string SimOnvifService::gateway(const SimOnvifState& state) {
    std::string content;
    for (const std::string& address : state.gateways) content += element("sch:IPv4Address", address);
    return element("dev:NetworkGateway", content);
}

std::string SimOnvifService::profiles(const SimOnvifState& state) {
    std::string all;
    for (const std::string& token : state.profiles)
        all += "<med:Profiles token=\"" + token + "\" fixed=\"true\">" + element("sch:Name", token + "_name") +
               "<sch:VideoSourceConfiguration token=\"VideoSource_1\">" + element("sch:Name", "VideoSource_1") +
               "</sch:VideoSourceConfiguration></med:Profiles>";
    return all;
}

std::string SimOnvifService::streamUri(const std::string& request) const {
    const std::string token = xmlText(request, "ProfileToken");
    return element("med:MediaUri", element("sch:Uri", "rtsp://" + m_host + ":554/" + token) +
                                       element("sch:InvalidAfterConnect", "false") +
                                       element("sch:InvalidAfterReboot", "false") + element("sch:Timeout", "PT60S"));
}

}  // namespace sim
