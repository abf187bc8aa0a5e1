#include "SimDiscoveryResponder.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace sim {
namespace {

const char kProbeAction[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe<";
const char kDiscoveryNs[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery";

// The text of the first element whose name ends in name.
std::string elementText(const std::string& text, const std::string& name) {
    size_t at = text.find(name);
    size_t open = at == std::string::npos ? at : text.find('>', at);
    size_t close = open == std::string::npos ? open : text.find('<', open);
    return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The text with every placeholder replaced by its value.
std::string fill(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) {
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, std::strlen(name), value);
    }
    return text;
}

}  // namespace

SimDiscoveryResponder::SimDiscoveryResponder(std::string address, DiscoveryOptions options)
    : SimMulticastResponder(std::move(address), kGroup, kPort), m_options(std::move(options)) {}

SimDiscoveryResponder::~SimDiscoveryResponder() { stop(); }

void SimDiscoveryResponder::setOptions(const DiscoveryOptions& options) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_options = options;
}

DiscoveryOptions SimDiscoveryResponder::options() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_options;
}

SimDiscoveryResponder::State SimDiscoveryResponder::snapshot() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return State{m_probes, m_senders, xaddrsOf(m_options)};
}

std::string SimDiscoveryResponder::xaddrsOf(const DiscoveryOptions& o) const {
    std::string host = address() + (o.port ? ":" + std::to_string(o.port) : std::string());
    return o.before + "http://" + host + o.path + o.after;
}

void SimDiscoveryResponder::onDatagram(const Bytes& data, const sockaddr_in& from) {
    const std::string text(data.begin(), data.end());
    if (text.find(kProbeAction) == std::string::npos) return;  // Hello, Bye and answers of others
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_probes.push_back(text);
        m_senders.push_back(textOf(from) + ":" + std::to_string(ntohs(from.sin_port)));
    }
    const DiscoveryOptions o = options();
    if (o.silent) return;
    if (o.helloBye) {
        sendWithin(bytesOf(announcement("Hello", o)), from, o.delayMs, 0);
        sendWithin(bytesOf(announcement("Bye", o)), from, o.delayMs, 0);
    }
    const Bytes answer = bytesOf(probeMatches(elementText(text, "MessageID"), o));
    if (o.toGroup) {
        sendWithin(answer, groupEndpoint(), o.delayMs, 0);
    } else {
        sendWithin(answer, from, o.delayMs, o.randomDelayMs);
    }
}

std::string SimDiscoveryResponder::announcement(const char* kind, const DiscoveryOptions& o) {
    std::string number;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        number = std::to_string(++m_messageNumber);
    }
    return fill(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" xmlns:{d}=\"{ns}\">"
        "<s:Header><a:Action>{ns}/{kind}</a:Action><a:MessageID>uuid:{address}-{number}</a:MessageID>"
        "<a:To>urn:schemas-xmlsoap-org:ws:2005:04:discovery</a:To>"
        "<{d}:AppSequence InstanceId=\"1\" MessageNumber=\"{number}\"/></s:Header>"
        "<s:Body><{d}:{kind}><a:EndpointReference><a:Address>urn:uuid:sim-{address}</a:Address>"
        "</a:EndpointReference></{d}:{kind}></s:Body></s:Envelope>",
        {{"{d}", o.prefix}, {"{ns}", kDiscoveryNs}, {"{kind}", kind}, {"{address}", address()}, {"{number}", number}});
}

std::string SimDiscoveryResponder::probeMatches(const std::string& relatesTo, const DiscoveryOptions& o) const {
    return fill(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" xmlns:{d}=\"{ns}\" "
        "xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\" xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\">"
        "<SOAP-ENV:Header><wsa:MessageID>uuid:sim-answer-{address}</wsa:MessageID>"
        "<wsa:RelatesTo>{relates}</wsa:RelatesTo>"
        "<wsa:To>http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</wsa:To>"
        "<wsa:Action>{ns}/ProbeMatches</wsa:Action></SOAP-ENV:Header>"
        "<SOAP-ENV:Body><{d}:ProbeMatches><{d}:ProbeMatch>"
        "<wsa:EndpointReference><wsa:Address>urn:uuid:sim-{address}</wsa:Address></wsa:EndpointReference>"
        "<{d}:Types>dn:NetworkVideoTransmitter tds:Device</{d}:Types>"
        "<{d}:Scopes>onvif://www.onvif.org/type/video_encoder onvif://www.onvif.org/hardware/SimCam "
        "onvif://www.onvif.org/location/lab</{d}:Scopes>"
        "<{d}:XAddrs>{xaddrs}</{d}:XAddrs><{d}:MetadataVersion>1</{d}:MetadataVersion>"
        "</{d}:ProbeMatch></{d}:ProbeMatches></SOAP-ENV:Body></SOAP-ENV:Envelope>",
        {{"{d}", o.prefix},
         {"{ns}", kDiscoveryNs},
         {"{address}", address()},
         {"{relates}", relatesTo},
         {"{xaddrs}", xaddrsOf(o)}});
}

}  // namespace sim
