#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SimFaults.h"
#include "SimLink.h"
#include "SimPacket.h"
#include "SimTcpListener.h"

namespace sim {

// A simulated camera on its own loopback address: command port 6087 and web port 80.
class SimCamera {
public:
    using Clock = std::chrono::steady_clock;
    // One connection to the command port: when it was accepted and when it ended (max() while open).
    struct Connection {
        Clock::time_point opened;
        Clock::time_point closed = Clock::time_point::max();
    };
    // The stored state and what arrived, taken at one moment.
    struct State {
        std::string user, password;
        Bytes deviceInfo, networkRecord;
        std::string serial, deviceName;  // fields of the information block
        std::string importedText;
        int factoryResets = 0;
        std::vector<SimPacket> received;
        int logins = 0;
        int connectionsAccepted = 0;
        std::vector<Connection> connections;  // in the order they were accepted
        int openLinks = 0;
        std::vector<Clock::time_point> webConnections;  // when each web port connection was accepted

        int countReceived(uint8_t command) const;
    };
    using Handler = std::function<void(SimLink& link, const SimPacket& packet, const Bytes& whole)>;
    static constexpr uint16_t kCommandPort = 6087;
    static constexpr uint16_t kWebPort = 80;

    explicit SimCamera(std::string address, uint16_t commandPort = kCommandPort, uint16_t webPort = kWebPort);
    ~SimCamera();
    SimCamera(const SimCamera&) = delete;
    SimCamera& operator=(const SimCamera&) = delete;

    bool start();
    void stop();
    const std::string& address() const { return m_address; }
    // The camera's TCP ports; further services add theirs before start.
    SimTcpListener& listener() { return m_listener; }

    // Replaces or adds the handler of one command.
    void setHandler(uint8_t command, Handler handler);

    // Account and stored state.
    void setAccount(const std::string& user, const std::string& password);
    void setDeviceInfo(const std::string& name, const std::string& serial, const std::string& firmware);
    void setNetworkRecord(const Bytes& record);
    void setParamText(const std::string& text);

    // Reply behaviour.
    void setFaults(const SimFaults& faults);
    SimFaults faults() const;
    void setStatus(uint8_t command, int status);  // status byte of replies to that command
    int statusFor(uint8_t command) const;
    void setRefuseLogin(bool refuse);
    void setChallenge(const std::array<uint8_t, 8>& challenge);  // fixed challenge instead of random ones
    void setKeepAliveEcho(bool echo);
    void setRequireLogin(bool require);

    // What arrived.
    void clearReceived();
    void setRecording(bool on);  // off for long runs: nothing is kept
    State snapshot() const;

    // Drops every connection and stops listening for downMs, then listens again; silent: the ports
    // meanwhile drop connection attempts unanswered instead of refusing them.
    void reboot(int downMs, bool silent = false) { m_listener.reboot(downMs, silent); }
    // Every port takes no connection and answers no connection attempt until set back.
    void setSilent(bool silent) { m_listener.setSilent(silent); }
    bool listening() const { return m_listener.listening(); }
    // Waits up to ms for the camera to listen again after a reboot.
    bool waitListening(int ms) const { return m_listener.waitListening(ms); }

    // For handlers: true when the sleep ended normally, false when the camera stops.
    bool sleepUnlessStopped(int ms) { return m_listener.sleepUnlessStopped(ms); }
    bool stopping() const { return m_listener.stopping(); }
    void serve(SimLink& link, const SimPacket& packet, const Bytes& whole);
    // Called by a link when its connection ends, before the client can see that; the first call counts.
    void linkClosed(uint64_t linkId);

private:
    void installCoreHandlers();
    void dropLinks();
    void acceptCommandLink(int fd);
    void acceptWebLink(int fd);
    void reapLinks();
    bool loggedInOrRefuse(SimLink& link, const SimPacket& packet);
    void replyStatus(SimLink& link, const SimPacket& packet, const Bytes& data = {});
    void onChallenge(SimLink& link, const SimPacket& packet);
    void onDigest(SimLink& link, const SimPacket& packet);
    void onKeepAlive(SimLink& link, const SimPacket& packet);
    // A copy of one member, taken under the mutex.
    template <typename T>
    T locked(const T& member) const {
        std::lock_guard<std::mutex> guard(m_mutex);
        return member;
    }

    const std::string m_address;

    mutable std::mutex m_mutex;
    std::string m_user = "admin";
    std::string m_password = "sim1234";
    Bytes m_deviceInfo;
    Bytes m_networkRecord;
    std::string m_paramText;
    std::string m_importedText;
    int m_factoryResets = 0;
    SimFaults m_faults;
    std::map<uint8_t, int> m_status;
    bool m_refuseLogin = false;
    bool m_fixedChallenge = false;
    std::array<uint8_t, 8> m_challenge{};
    bool m_keepAliveEcho = true;
    bool m_requireLogin = true;
    std::vector<SimPacket> m_received;
    bool m_recording = true;
    int m_logins = 0;
    int m_accepted = 0;
    std::map<uint64_t, Connection> m_connections;  // by link id, which grows with every connection
    std::vector<Clock::time_point> m_webConnections;
    std::map<uint8_t, Handler> m_handlers;
    uint32_t m_challengeSeed;

    std::list<std::unique_ptr<SimLink>> m_links;  // touched by the listener's thread only
    std::atomic<int> m_openLinks{0};
    SimTcpListener m_listener;
};

}  // namespace sim
