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
const char kScopes[] = "onvif://www.onvif.org/type/video_encoder onvif://www.onvif.org/hardware/SimCam";
// What a device with many services adds to its answer: the declarations of its services' namespaces,
// an AppSequence, and the scopes of its profiles, name and location.
const char kFullNamespaces[] =
    " xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:tt=\"http://www.onvif.org/ver10/schema\" xmlns:trt=\"http://www.onvif.org/ver10/media/wsdl\""
    " xmlns:tev=\"http://www.onvif.org/ver10/events/wsdl\" xmlns:timg=\"http://www.onvif.org/ver20/imaging/wsdl\""
    " xmlns:tptz=\"http://www.onvif.org/ver20/ptz/wsdl\" xmlns:tmd=\"http://www.onvif.org/ver10/deviceIO/wsdl\""
    " xmlns:wsnt=\"http://docs.oasis-open.org/wsn/b-2\" xmlns:wstop=\"http://docs.oasis-open.org/wsn/t-1\""
    " xmlns:ter=\"http://www.onvif.org/ver10/error\"";
const char kFullScopes[] =
    " onvif://www.onvif.org/type/audio_encoder onvif://www.onvif.org/type/ptz"
    " onvif://www.onvif.org/type/Network_Video_Transmitter onvif://www.onvif.org/Profile/Streaming"
    " onvif://www.onvif.org/Profile/G onvif://www.onvif.org/Profile/T onvif://www.onvif.org/name/SimCam%20Dome"
    " onvif://www.onvif.org/location/country/nowhere onvif://www.onvif.org/location/city/sim"
    " onvif://www.onvif.org/location/building/lab-2 onvif://www.onvif.org/MAC/00-1a-2b-00-00-00";

std::string match(const std::string& address, const std::string& types, const std::string& xaddrs,
                  const std::string& scopes) {
    std::string text = "<d:ProbeMatch><a:EndpointReference><a:Address>urn:uuid:sim-" + address +
                       "</a:Address></a:EndpointReference><d:Types>" + types + "</d:Types><d:Scopes>" + scopes +
                       "</d:Scopes>";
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

SimOnvifDiscovery::State SimOnvifDiscovery::snapshot() const {
    const std::string messageId(45, 'x');  // as long as the client's
    std::lock_guard<std::mutex> guard(m_mutex);
    return State{m_probes, probeMatches(messageId, m_options).size()};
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
    const std::string scopes = o.fullSize ? std::string(kScopes) + kFullScopes : kScopes;
    std::string matches;
    if (!o.noMatch) matches = match(address(), o.types, o.xaddrs, scopes);
    if (o.twoMatches) matches += match(address() + "-2", "tds:Device", "http://" + address() + ":8081/second", scopes);
    const std::string sequence =
        o.fullSize ? "<d:AppSequence InstanceId=\"1\" MessageNumber=\"1\"></d:AppSequence>" : "";
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:a=\"" +
        addressing + "\" xmlns:d=\"" + discovery +
        "\" xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\" xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\"" +
        (o.fullSize ? kFullNamespaces : "") + "><s:Header><a:MessageID>uuid:sim-answer-" + address() +
        "</a:MessageID><a:RelatesTo>" + relatesTo + "</a:RelatesTo><a:To>" + addressing +
        "/role/anonymous</a:To><a:Action>" + discovery + "/ProbeMatches</a:Action>" + sequence +
        "</s:Header><s:Body><d:ProbeMatches>" + matches + "</d:ProbeMatches></s:Body></s:Envelope>";
    if (o.illFormed) text.resize(text.size() / 2);
    return text;
}

}  // namespace sim
