#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SimHttpLink.h"
#include "SimOnvifService.h"
#include "SimOnvifState.h"

namespace sim {

class SimTcpListener;

// How the device answers one operation.
enum class SimOnvifAnswer {
    Normal,
    Refuse,  // a Sender fault (not authorised)
    Fault,   // a Receiver fault
    Empty,   // a response element without content
    Silent,  // no answer at all
    Close,   // the connection closes
};

// One call as the device received it.
struct SimOnvifCall {
    uint16_t port = 0;  // the device's port that took the call
    std::string path;
    std::string operation;
    std::string request;  // the whole envelope
    bool authorised = false;
    // The text of the first element of that local name in the request's body.
    std::string value(const std::string& localName) const;
};

// The SOAP endpoint of a simulated ONVIF device: the device and media services over HTTP on ports
// of a camera's listener. Every call's UsernameToken digest is checked against the account; a
// wrong one is refused with a Sender fault. All members are thread-safe.
class SimOnvifDevice {
public:
    static constexpr const char* kDevicePath = "/onvif/device_service";
    static constexpr const char* kMediaPath = "/onvif/media_service";
    static constexpr uint16_t kDefaultPort = 8080;

    // Adds the ports to listener, which must not have started; mediaPort 0: the device port.
    SimOnvifDevice(SimTcpListener& listener, uint16_t port = kDefaultPort, uint16_t mediaPort = 0);
    ~SimOnvifDevice();
    SimOnvifDevice(const SimOnvifDevice&) = delete;
    SimOnvifDevice& operator=(const SimOnvifDevice&) = delete;

    std::string serviceAddress() const;
    std::string mediaAddress() const;

    // What the device answers from and the calls that arrived, taken at one moment.
    struct State {
        SimOnvifState state;
        std::vector<SimOnvifCall> calls;

        std::vector<std::string> operations() const;  // of the calls, in order
    };

    void setAccount(const std::string& user, const std::string& password);
    void setState(const SimOnvifState& state);
    void setAnswer(const std::string& operation, SimOnvifAnswer answer);
    // The bytes sent as the whole HTTP answer to the operation, head included.
    void setRawAnswer(const std::string& operation, const std::string& bytes);
    void setDelay(const std::string& operation, int ms);

    State snapshot() const;
    void clearCalls();

private:
    void accept(int fd, uint16_t port);
    void reapLinks();
    void dropLinks();
    SimHttpReply serve(uint16_t port, const std::string& path, const std::string& request);
    SimHttpReply reply(const SimOnvifCall& call);

    SimTcpListener& m_listener;
    const uint16_t m_port;
    const uint16_t m_mediaPort;
    const SimOnvifService m_service;
    mutable std::mutex m_mutex;
    std::string m_user = "admin";
    std::string m_password = "onvif-sim";
    SimOnvifState m_state;
    std::map<std::string, SimOnvifAnswer> m_answers;
    std::map<std::string, std::string> m_rawAnswers;
    std::map<std::string, int> m_delays;
    std::vector<SimOnvifCall> m_calls;
    std::mutex m_linksMutex;
    std::list<std::unique_ptr<SimHttpLink>> m_links;
};

}  // namespace sim
