#include "SimOnvifDiscovery.h"

#include <arpa/inet.h>

#include "SimXml.h"

namespace sim {
namespace {

const char kProbeAction[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe<";
const char kDiscovery2005[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery";
const char kAddressing2004[] = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
const char kDiscovery2009[] = "http://docs.oasis-open.org/ws-dd/ns/discovery/2009/01";
const char kAddressing2005[] = "http://www.w3.org/2005/08/addressing";

std::string match(const std::string& address, const std::string& types, const std::string& xaddrs) {
    std::string text = "<d:ProbeMatch><a:EndpointReference><a:Address>urn:uuid:sim-" + address +
                       "</a:Address></a:EndpointReference><d:Types>" + types +
                       "</d:Types><d:Scopes>onvif://www.onvif.org/type/video_encoder "
                       "onvif://www.onvif.org/hardware/SimCam</d:Scopes>";
    if (!xaddrs.empty()) text += "<d:XAddrs>" + xaddrs + "</d:XAddrs>";
    return text + "<d:MetadataVersion>1</d:MetadataVersion></d:ProbeMatch>";
}

}  // namespace

SimOnvifDiscovery::SimOnvifDiscovery(std::string address, OnvifDiscoveryOptions options)
    : SimMulticastResponder(std::move(address), "239.255.255.250", 3702), m_options(std::move(options)) {}

SimOnvifDiscovery::~SimOnvifDiscovery() { stop(); }

void SimOnvifDiscovery::setOptions(const OnvifDiscoveryOptions& options) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_options = options;
}

OnvifDiscoveryOptions SimOnvifDiscovery::options() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_options;
}

std::vector<std::pair<std::string, std::string>> SimOnvifDiscovery::probes() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_probes;
}

void SimOnvifDiscovery::onDatagram(const Bytes& data, const sockaddr_in& from) {
    const std::string text(data.begin(), data.end());
    if (text.find(kProbeAction) == std::string::npos) return;  // answers of other devices
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_probes.emplace_back(textOf(from) + ":" + std::to_string(ntohs(from.sin_port)), text);
    }
    const OnvifDiscoveryOptions o = options();
    if (o.silent) return;
    OnvifDiscoveryOptions each = o;
    for (int k = 0; k < o.answers; ++k) {
        if (k > 0) each.xaddrs = o.xaddrs + "/" + std::to_string(k);
        const std::string answer = probeMatches(xmlText(text, "MessageID"), each);
        sendLater(Bytes(answer.begin(), answer.end()), from, o.delayMs + 2 * k);
    }
}

std::string SimOnvifDiscovery::probeMatches(const std::string& relatesTo, const OnvifDiscoveryOptions& o) const {
    const std::string discovery = o.version2009 ? kDiscovery2009 : kDiscovery2005;
    const std::string addressing = o.version2009 ? kAddressing2005 : kAddressing2004;
    std::string matches;
    if (!o.noMatch) matches = match(address(), o.types, o.xaddrs);
    if (o.twoMatches) matches += match(address() + "-2", "tds:Device", "http://" + address() + ":8081/second");
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:a=\"" +
        addressing + "\" xmlns:d=\"" + discovery +
        "\" xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\" xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\">"
        "<s:Header><a:MessageID>uuid:sim-answer-" +
        address() + "</a:MessageID><a:RelatesTo>" + relatesTo + "</a:RelatesTo><a:To>" + addressing +
        "/role/anonymous</a:To><a:Action>" + discovery + "/ProbeMatches</a:Action></s:Header><s:Body><d:ProbeMatches>" +
        matches + "</d:ProbeMatches></s:Body></s:Envelope>";
    if (o.illFormed) text.resize(text.size() / 2);
    return text;
}

}  // namespace sim
