#include "SimCamera.h"

#include <arpa/inet.h>
#include <camwire/ProtocolRecords.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "SimNetwork.h"

namespace sim {
namespace {

constexpr uint32_t kLoginToken = 0x5A5A1234;

void putText(Bytes& b, size_t at, size_t width, const std::string& text) {
    std::memcpy(b.data() + at, text.data(), text.size() < width ? text.size() : width);
}

std::string textOf(const Bytes& b, size_t at, size_t width) {
    std::string s(reinterpret_cast<const char*>(b.data() + at), width);
    return s.substr(0, s.find('\0'));
}

std::string padded(const std::string& text) {
    return text.size() < 8 ? text + std::string(8 - text.size(), ' ') : text;
}

// The digest a camera expects: over user, challenge and password up to the first zero byte.
Bytes expectedDigest(const std::string& user, const std::array<uint8_t, 8>& challenge, const std::string& password) {
    Bytes input;
    std::string u = padded(user).substr(0, 8), p = padded(password).substr(0, 8);
    input.insert(input.end(), u.begin(), u.end());
    input.insert(input.end(), challenge.begin(), challenge.end());
    input.insert(input.end(), p.begin(), p.end());
    size_t n = 0;
    while (n < input.size() && input[n] != 0) ++n;
    Bytes digest(16);
    unsigned int size = 0;
    EVP_Digest(input.data(), n, digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

}  // namespace

SimCamera::SimCamera(std::string address, uint16_t commandPort, uint16_t webPort)
    : m_address(std::move(address)), m_deviceInfo(112), m_networkRecord(47), m_listener(m_address) {
    m_challengeSeed = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
    in_addr ip{};
    inet_pton(AF_INET, m_address.c_str(), &ip);
    std::memcpy(m_networkRecord.data(), &ip, 4);
    putText(m_networkRecord, 20, 18, "00:11:22:33:44:55");
    putText(m_deviceInfo, 0, 32, "SimCam");
    putText(m_deviceInfo, 32, 16, "SN" + m_address);
    putText(m_deviceInfo, 96, 16, "V1.0.0");
    installCoreHandlers();
    m_listener.addPort(commandPort, [this](int fd) { acceptCommandLink(fd); });
    // The web port only answers connection attempts: the reboot check.
    if (webPort) m_listener.addPort(webPort, [this](int fd) { acceptWebLink(fd); });
    m_listener.addTick([this] { reapLinks(); });
    m_listener.addDown([this] { dropLinks(); });
}

SimCamera::~SimCamera() { stop(); }

bool SimCamera::start() { return m_listener.start(); }

void SimCamera::stop() {
    m_listener.stop();
    dropLinks();
}

void SimCamera::dropLinks() {
    m_links.clear();
    m_openLinks = 0;
}

void SimCamera::reapLinks() {
    m_links.remove_if([](const std::unique_ptr<SimLink>& link) { return link->finished(); });
    m_openLinks = int(m_links.size());
}

void SimCamera::acceptCommandLink(int fd) {
    {
        // Held until the link is on record, so that its end cannot come first.
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_accepted;
        m_links.push_back(std::make_unique<SimLink>(*this, fd));
        m_connections[m_links.back()->id].opened = Clock::now();
        m_openLinks = int(m_links.size());
    }
}

void SimCamera::acceptWebLink(int fd) {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_webConnections.push_back(Clock::now());
    }
    ::close(fd);
}

void SimCamera::linkClosed(uint64_t linkId) {
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_connections.find(linkId);
    if (it != m_connections.end() && it->second.closed == Clock::time_point::max()) it->second.closed = Clock::now();
}

void SimCamera::setHandler(uint8_t command, Handler handler) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_handlers[command] = std::move(handler);
}

void SimCamera::serve(SimLink& link, const SimPacket& packet, const Bytes& whole) {
    Handler handler;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_recording) m_received.push_back(packet);
        auto it = m_handlers.find(packet.command);
        if (it != m_handlers.end()) handler = it->second;
    }
    if (handler) handler(link, packet, whole);
}

bool SimCamera::loggedInOrRefuse(SimLink& link, const SimPacket& packet) {
    bool required;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        required = m_requireLogin;
    }
    if (link.loggedIn || !required) return true;
    link.reply(packet.command, makeReply(packet.command, packet.session, 0));
    return false;
}

void SimCamera::replyStatus(SimLink& link, const SimPacket& packet, const Bytes& data) {
    int status = statusFor(packet.command);
    link.reply(packet.command, makeReply(packet.command, packet.session, status, status == 1 ? data : Bytes()));
}

void SimCamera::onChallenge(SimLink& link, const SimPacket& packet) {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_fixedChallenge) {
            link.challenge = m_challenge;
        } else {
            for (auto& b : link.challenge) {
                m_challengeSeed = m_challengeSeed * 1664525u + 1013904223u;
                b = uint8_t(1 + (m_challengeSeed >> 24) % 255);  // never 0 unless fixed
            }
        }
    }
    Bytes reply = makeReply(packet.command, packet.session, -1, Bytes(link.challenge.begin(), link.challenge.end()));
    putU32(reply, 10, kLoginToken);
    link.reply(packet.command, reply);
}

void SimCamera::onDigest(SimLink& link, const SimPacket& packet) {
    Bytes got = packet.payload();
    bool ok;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ok = !m_refuseLogin && got == expectedDigest(m_user, link.challenge, m_password);
        if (ok) ++m_logins;
    }
    link.loggedIn = ok;
    link.reply(packet.command, makeReply(packet.command, packet.session, ok ? 1 : 0));
}

void SimCamera::onKeepAlive(SimLink& link, const SimPacket& packet) {
    bool echo;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        echo = m_keepAliveEcho;
    }
    if (!echo) return;
    Bytes reply(10);
    reply[0] = 0x81;
    reply[1] = CmdKeepAlive;
    putU32(reply, 2, 10);
    putU32(reply, 6, packet.session);
    link.reply(packet.command, reply);
}

void SimCamera::installCoreHandlers() {
    using namespace std::placeholders;
    m_handlers[CmdLoginChallenge] = std::bind(&SimCamera::onChallenge, this, _1, _2);
    m_handlers[CmdLoginDigest] = std::bind(&SimCamera::onDigest, this, _1, _2);
    m_handlers[CmdKeepAlive] = std::bind(&SimCamera::onKeepAlive, this, _1, _2);
    m_handlers[CmdGetDeviceInfo] = [this](SimLink& link, const SimPacket& packet, const Bytes&) {
        replyStatus(link, packet, locked(m_deviceInfo));
    };
    m_handlers[CmdGetNetworkParams] = [this](SimLink& link, const SimPacket& packet, const Bytes&) {
        if (loggedInOrRefuse(link, packet)) replyStatus(link, packet, locked(m_networkRecord));
    };
    m_handlers[CmdExportParams] = [this](SimLink& link, const SimPacket& packet, const Bytes&) {
        if (!loggedInOrRefuse(link, packet)) return;
        const std::string text = locked(m_paramText);
        replyStatus(link, packet, Bytes(text.begin(), text.end()));
    };
    // Commands that store their payload and answer with a status.
    auto storing = [this](std::function<void(const Bytes&)> store) {
        return [this, store](SimLink& link, const SimPacket& packet, const Bytes& whole) {
            if (!loggedInOrRefuse(link, packet)) return;
            if (statusFor(packet.command) == 1) {
                std::lock_guard<std::mutex> guard(m_mutex);
                store(Bytes(whole.begin() + 14, whole.end()));
            }
            replyStatus(link, packet);
        };
    };
    m_handlers[CmdSetAccount] = storing([this](const Bytes& p) {
        std::string user, password;
        for (int i = 0; i < 8 && i < int(p.size()); ++i) user += char(p[i] + 1);
        for (int i = 8; i < 16 && i < int(p.size()); ++i) password += char(p[i] + 1);
        m_user = user.substr(0, user.find_last_not_of(' ') + 1);
        m_password = password.substr(0, password.find_last_not_of(' ') + 1);
    });
    m_handlers[CmdSetSerialNumber] = storing([this](const Bytes& p) {
        Bytes field(16);
        std::memcpy(field.data(), p.data(), p.size() < 16 ? p.size() : 16);
        std::memcpy(m_deviceInfo.data() + 32, field.data(), 16);
    });
    m_handlers[CmdSetDeviceName] = storing([this](const Bytes& p) {
        Bytes field(32);
        std::memcpy(field.data(), p.data(), p.size() < 32 ? p.size() : 32);
        std::memcpy(m_deviceInfo.data(), field.data(), 32);
    });
    m_handlers[CmdSetNetworkParams] = storing([this](const Bytes& p) {
        if (p.size() >= 47) m_networkRecord.assign(p.begin(), p.begin() + 47);
    });
    m_handlers[CmdImportParams] = storing([this](const Bytes& p) { m_importedText.assign(p.begin(), p.end()); });
    m_handlers[CmdFactoryReset] = storing([this](const Bytes& p) {
        if (!p.empty() && p[0] == 1) ++m_factoryResets;
    });
}

void SimCamera::setAccount(const std::string& user, const std::string& password) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_user = user;
    m_password = password;
}
void SimCamera::setDeviceInfo(const std::string& name, const std::string& serial, const std::string& firmware) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_deviceInfo.assign(112, 0);
    putText(m_deviceInfo, 0, 32, name);
    putText(m_deviceInfo, 32, 16, serial);
    putText(m_deviceInfo, 96, 16, firmware);
}
void SimCamera::setNetworkRecord(const Bytes& record) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_networkRecord = record;
    m_networkRecord.resize(47);
}
void SimCamera::setParamText(const std::string& text) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_paramText = text;
}
void SimCamera::setFaults(const SimFaults& faults) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_faults = faults;
}
SimFaults SimCamera::faults() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_faults;
}
void SimCamera::setStatus(uint8_t command, int status) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_status[command] = status;
}
int SimCamera::statusFor(uint8_t command) const {
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_status.find(command);
    return it == m_status.end() ? 1 : it->second;
}
void SimCamera::setRefuseLogin(bool refuse) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_refuseLogin = refuse;
}
void SimCamera::setChallenge(const std::array<uint8_t, 8>& challenge) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_fixedChallenge = true;
    m_challenge = challenge;
}
void SimCamera::setKeepAliveEcho(bool echo) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_keepAliveEcho = echo;
}
void SimCamera::setRequireLogin(bool require) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_requireLogin = require;
}
void SimCamera::clearReceived() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_received.clear();
}
void SimCamera::setRecording(bool on) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_recording = on;
}
SimCamera::State SimCamera::snapshot() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    State s;
    s.user = m_user;
    s.password = m_password;
    s.deviceInfo = m_deviceInfo;
    s.networkRecord = m_networkRecord;
    s.serial = textOf(m_deviceInfo, 32, 16);
    s.deviceName = textOf(m_deviceInfo, 0, 32);
    s.importedText = m_importedText;
    s.factoryResets = m_factoryResets;
    s.received = m_received;
    s.logins = m_logins;
    s.connectionsAccepted = m_accepted;
    for (const auto& entry : m_connections) s.connections.push_back(entry.second);
    s.openLinks = m_openLinks;
    s.webConnections = m_webConnections;
    return s;
}

int SimCamera::State::countReceived(uint8_t command) const {
    int n = 0;
    for (const auto& p : received) n += p.command == command;
    return n;
}

}  // namespace sim
