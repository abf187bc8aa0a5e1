#include "SimOnvifDevice.h"

#include "SimTcpListener.h"
#include "SimUsernameToken.h"
#include "SimXml.h"

namespace sim {
namespace {

constexpr int kSenderFaultStatus = 400;
constexpr int kReceiverFaultStatus = 500;
constexpr int kNotFoundStatus = 404;

std::string addressWithPort(const std::string& address, uint16_t port, const char* path) {
    return "http://" + address + ":" + std::to_string(port) + path;
}

}  // namespace

std::string SimOnvifCall::value(const std::string& localName) const {
    return xmlText(xmlText(request, "Body"), localName);
}

SimOnvifDevice::SimOnvifDevice(SimTcpListener& listener, uint16_t port, uint16_t mediaPort)
    : m_listener(listener),
      m_port(port),
      m_mediaPort(mediaPort ? mediaPort : port),
      m_service(addressWithPort(listener.address(), m_mediaPort, kMediaPath), listener.address()) {
    m_listener.addPort(port, [this, port](int fd) { accept(fd, port); });
    if (mediaPort && mediaPort != port)
        m_listener.addPort(mediaPort, [this, mediaPort](int fd) { accept(fd, mediaPort); });
    m_listener.addTick([this] { reapLinks(); });
    m_listener.addDown([this] { dropLinks(); });
}

SimOnvifDevice::~SimOnvifDevice() {
    // The listener's thread must not serve this device any more.
    m_listener.stop();
    dropLinks();
}

std::string SimOnvifDevice::serviceAddress() const {
    return addressWithPort(m_listener.address(), m_port, kDevicePath);
}

std::string SimOnvifDevice::mediaAddress() const {
    return addressWithPort(m_listener.address(), m_mediaPort, kMediaPath);
}

void SimOnvifDevice::accept(int fd, uint16_t port) {
    auto link = std::make_unique<SimHttpLink>(
        fd, [this, port](const std::string& path, const std::string& body) { return serve(port, path, body); },
        [this](int ms) { return m_listener.sleepUnlessStopped(ms); });
    std::lock_guard<std::mutex> guard(m_linksMutex);
    m_links.push_back(std::move(link));
}

void SimOnvifDevice::reapLinks() {
    std::lock_guard<std::mutex> guard(m_linksMutex);
    m_links.remove_if([](const std::unique_ptr<SimHttpLink>& link) { return link->finished(); });
}

void SimOnvifDevice::dropLinks() {
    std::list<std::unique_ptr<SimHttpLink>> links;
    {
        std::lock_guard<std::mutex> guard(m_linksMutex);
        links.swap(m_links);
    }
}

SimHttpReply SimOnvifDevice::serve(uint16_t port, const std::string& path, const std::string& request) {
    SimOnvifCall call;
    call.port = port;
    call.path = path;
    call.request = request;
    call.operation = xmlFirstElementName(xmlText(request, "Body"));
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        call.authorised = validUsernameToken(request, m_user, m_password);
        m_calls.push_back(call);
    }
    return reply(call);
}

SimHttpReply SimOnvifDevice::reply(const SimOnvifCall& call) {
    std::lock_guard<std::mutex> guard(m_mutex);
    SimHttpReply out;
    auto delay = m_delays.find(call.operation);
    out.delayMs = delay == m_delays.end() ? 0 : delay->second;
    const bool media = SimOnvifService::isMediaOperation(call.operation);
    if (call.path != (media ? kMediaPath : kDevicePath)) {
        out.status = kNotFoundStatus;
        return out;
    }
    auto raw = m_rawAnswers.find(call.operation);
    if (raw != m_rawAnswers.end()) {
        out.raw = raw->second;
        return out;
    }
    auto answer = m_answers.find(call.operation);
    const SimOnvifAnswer kind = answer == m_answers.end() ? SimOnvifAnswer::Normal : answer->second;
    if (!call.authorised || kind == SimOnvifAnswer::Refuse) {
        out.status = kSenderFaultStatus;
        out.body = SimOnvifService::fault(true, "ter:NotAuthorized", "Sender not authorized");
        return out;
    }
    switch (kind) {
        case SimOnvifAnswer::Fault:
            out.status = kReceiverFaultStatus;
            out.body = SimOnvifService::fault(false, "ter:Action", "The requested action failed");
            break;
        case SimOnvifAnswer::Empty:
            out.body = SimOnvifService::emptyAnswer(call.operation);
            break;
        case SimOnvifAnswer::Silent:
            out.silent = true;
            break;
        case SimOnvifAnswer::Close:
            out.close = true;
            break;
        default:
            out.body = m_service.answer(call.operation, call.request, m_state);
            if (out.body.empty()) {
                out.status = kSenderFaultStatus;
                out.body = SimOnvifService::fault(true, "ter:ActionNotSupported", "Unknown operation");
            }
    }
    return out;
}

void SimOnvifDevice::setAccount(const std::string& user, const std::string& password) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_user = user;
    m_password = password;
}

void SimOnvifDevice::setState(const SimOnvifState& state) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_state = state;
}

void SimOnvifDevice::setRawAnswer(const std::string& operation, const std::string& bytes) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_rawAnswers[operation] = bytes;
}

void SimOnvifDevice::setAnswer(const std::string& operation, SimOnvifAnswer answer) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_answers[operation] = answer;
}

void SimOnvifDevice::setDelay(const std::string& operation, int ms) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_delays[operation] = ms;
}

SimOnvifDevice::State SimOnvifDevice::snapshot() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return State{m_state, m_calls};
}

std::vector<std::string> SimOnvifDevice::State::operations() const {
    std::vector<std::string> names;
    for (const SimOnvifCall& call : calls) names.push_back(call.operation);
    return names;
}

void SimOnvifDevice::clearCalls() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_calls.clear();
}

}  // namespace sim
