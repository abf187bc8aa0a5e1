#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct pollfd;

namespace sim {

// The TCP ports of one simulated camera on its loopback address, served by one thread: every
// accepted connection goes to its port's handler. A reboot closes every port for a while. A silent
// port stays bound with a full accept queue that is never taken, so Linux drops every SYN to it:
// a client's connect waits its whole time, as against a camera that is rebooting.
class SimTcpListener {
public:
    using Accept = std::function<void(int fd)>;  // takes over the connection
    using Hook = std::function<void()>;

    explicit SimTcpListener(std::string address);
    ~SimTcpListener();
    SimTcpListener(const SimTcpListener&) = delete;
    SimTcpListener& operator=(const SimTcpListener&) = delete;

    // Before start: a port and its handler; a hook run on the listener's thread after every poll
    // round (at most 50 ms apart); a hook run while the ports are closed by a reboot.
    void addPort(uint16_t port, Accept accept);
    void addTick(Hook tick);
    void addDown(Hook down);

    bool start();
    void stop();
    const std::string& address() const { return m_address; }

    // Closes every port for downMs (silent: keeps them silent instead), runs the down hooks, then
    // listens again.
    void reboot(int downMs, bool silent = false);
    // Makes every port silent or listening again; returns once the ports have changed (after a
    // reboot in progress). Before start, the ports start that way.
    void setSilent(bool silent);
    bool listening() const { return m_listening; }
    bool waitListening(int ms) const;
    // True when the sleep ended normally, false when the listener stops.
    bool sleepUnlessStopped(int ms);
    bool stopping() const { return m_stopping; }

private:
    struct Port {
        uint16_t number;
        Accept accept;
        int fd = -1;
        int filler = -1;  // our own connection that fills the accept queue of a silent port
    };
    void run();
    bool openPorts();
    void closePorts();
    void silencePorts();
    void wakePorts();
    void applySilence();
    void pollPorts(std::vector<pollfd>& polled);

    const std::string m_address;
    std::vector<Port> m_ports;
    std::vector<Hook> m_ticks;
    std::vector<Hook> m_downs;
    std::atomic<bool> m_listening{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_rebootMs{-1};
    std::atomic<bool> m_rebootSilent{false};
    std::atomic<bool> m_silent{false};  // the ports' state, changed on the listener's thread
    std::mutex m_silenceMutex;
    std::condition_variable m_silenceApplied;
    bool m_silentWanted = false;  // under m_silenceMutex
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};

}  // namespace sim
