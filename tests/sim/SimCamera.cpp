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
    : address_(std::move(address)), deviceInfo_(112), networkRecord_(47), listener_(address_) {
    challengeSeed_ = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
    in_addr ip{};
    inet_pton(AF_INET, address_.c_str(), &ip);
    std::memcpy(networkRecord_.data(), &ip, 4);
    putText(networkRecord_, 20, 18, "00:11:22:33:44:55");
    putText(deviceInfo_, 0, 32, "SimCam");
    putText(deviceInfo_, 32, 16, "SN" + address_);
    putText(deviceInfo_, 96, 16, "V1.0.0");
    installCoreHandlers();
    listener_.addPort(commandPort, [this](int fd) { acceptCommandLink(fd); });
    // The web port only answers connection attempts: the reboot check.
    if (webPort) listener_.addPort(webPort, [](int fd) { ::close(fd); });
    listener_.addTick([this] { reapLinks(); });
    listener_.addDown([this] { dropLinks(); });
}

SimCamera::~SimCamera() { stop(); }

bool SimCamera::start() { return listener_.start(); }

void SimCamera::stop() {
    listener_.stop();
    dropLinks();
}

void SimCamera::dropLinks() {
    links_.clear();
    openLinks_ = 0;
}

void SimCamera::reapLinks() {
    links_.remove_if([](const std::unique_ptr<SimLink>& link) { return link->finished(); });
    openLinks_ = int(links_.size());
}

void SimCamera::acceptCommandLink(int fd) {
    {
        // Held until the link is on record, so that its end cannot come first.
        std::lock_guard<std::mutex> guard(mutex_);
        ++accepted_;
        links_.push_back(std::make_unique<SimLink>(*this, fd));
        connections_[links_.back()->id].opened = Clock::now();
    }
    openLinks_ = int(links_.size());
}

void SimCamera::linkClosed(uint64_t linkId) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = connections_.find(linkId);
    if (it != connections_.end()) it->second.closed = Clock::now();
}

void SimCamera::setHandler(uint8_t command, Handler handler) {
    std::lock_guard<std::mutex> guard(mutex_);
    handlers_[command] = std::move(handler);
}

void SimCamera::serve(SimLink& link, const SimPacket& packet, const Bytes& whole) {
    Handler handler;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (recording_) received_.push_back(packet);
        auto it = handlers_.find(packet.command);
        if (it != handlers_.end()) handler = it->second;
    }
    if (handler) handler(link, packet, whole);
}

bool SimCamera::loggedInOrRefuse(SimLink& link, const SimPacket& packet) {
    bool required;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        required = requireLogin_;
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
        std::lock_guard<std::mutex> guard(mutex_);
        if (fixedChallenge_) {
            link.challenge = challenge_;
        } else {
            for (auto& b : link.challenge) {
                challengeSeed_ = challengeSeed_ * 1664525u + 1013904223u;
                b = uint8_t(1 + (challengeSeed_ >> 24) % 255);  // never 0 unless fixed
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
        std::lock_guard<std::mutex> guard(mutex_);
        ok = !refuseLogin_ && got == expectedDigest(user_, link.challenge, password_);
        if (ok) ++logins_;
    }
    link.loggedIn = ok;
    link.reply(packet.command, makeReply(packet.command, packet.session, ok ? 1 : 0));
}

void SimCamera::onKeepAlive(SimLink& link, const SimPacket& packet) {
    bool echo;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        echo = keepAliveEcho_;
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
    handlers_[CmdLoginChallenge] = std::bind(&SimCamera::onChallenge, this, _1, _2);
    handlers_[CmdLoginDigest] = std::bind(&SimCamera::onDigest, this, _1, _2);
    handlers_[CmdKeepAlive] = std::bind(&SimCamera::onKeepAlive, this, _1, _2);
    handlers_[CmdGetDeviceInfo] = [this](SimLink& link, const SimPacket& packet, const Bytes&) {
        replyStatus(link, packet, deviceInfo());
    };
    handlers_[CmdGetNetworkParams] = [this](SimLink& link, const SimPacket& packet, const Bytes&) {
        if (loggedInOrRefuse(link, packet)) replyStatus(link, packet, networkRecord());
    };
    handlers_[CmdExportParams] = [this](SimLink& link, const SimPacket& packet, const Bytes&) {
        if (!loggedInOrRefuse(link, packet)) return;
        std::string text;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            text = paramText_;
        }
        replyStatus(link, packet, Bytes(text.begin(), text.end()));
    };
    // Commands that store their payload and answer with a status.
    auto storing = [this](std::function<void(const Bytes&)> store) {
        return [this, store](SimLink& link, const SimPacket& packet, const Bytes& whole) {
            if (!loggedInOrRefuse(link, packet)) return;
            if (statusFor(packet.command) == 1) {
                std::lock_guard<std::mutex> guard(mutex_);
                store(Bytes(whole.begin() + 14, whole.end()));
            }
            replyStatus(link, packet);
        };
    };
    handlers_[CmdSetAccount] = storing([this](const Bytes& p) {
        std::string user, password;
        for (int i = 0; i < 8 && i < int(p.size()); ++i) user += char(p[i] + 1);
        for (int i = 8; i < 16 && i < int(p.size()); ++i) password += char(p[i] + 1);
        user_ = user.substr(0, user.find_last_not_of(' ') + 1);
        password_ = password.substr(0, password.find_last_not_of(' ') + 1);
    });
    handlers_[CmdSetSerialNumber] = storing([this](const Bytes& p) {
        Bytes field(16);
        std::memcpy(field.data(), p.data(), p.size() < 16 ? p.size() : 16);
        std::memcpy(deviceInfo_.data() + 32, field.data(), 16);
    });
    handlers_[CmdSetDeviceName] = storing([this](const Bytes& p) {
        Bytes field(32);
        std::memcpy(field.data(), p.data(), p.size() < 32 ? p.size() : 32);
        std::memcpy(deviceInfo_.data(), field.data(), 32);
    });
    handlers_[CmdSetNetworkParams] = storing([this](const Bytes& p) {
        if (p.size() >= 47) networkRecord_.assign(p.begin(), p.begin() + 47);
    });
    handlers_[CmdImportParams] = storing([this](const Bytes& p) { importedText_.assign(p.begin(), p.end()); });
    handlers_[CmdFactoryReset] = storing([this](const Bytes& p) {
        if (!p.empty() && p[0] == 1) ++factoryResets_;
    });
}

void SimCamera::setAccount(const std::string& user, const std::string& password) {
    std::lock_guard<std::mutex> guard(mutex_);
    user_ = user;
    password_ = password;
}
std::string SimCamera::user() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return user_;
}
std::string SimCamera::password() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return password_;
}
void SimCamera::setDeviceInfo(const std::string& name, const std::string& serial, const std::string& firmware) {
    std::lock_guard<std::mutex> guard(mutex_);
    deviceInfo_.assign(112, 0);
    putText(deviceInfo_, 0, 32, name);
    putText(deviceInfo_, 32, 16, serial);
    putText(deviceInfo_, 96, 16, firmware);
}
Bytes SimCamera::deviceInfo() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return deviceInfo_;
}
void SimCamera::setNetworkRecord(const Bytes& record) {
    std::lock_guard<std::mutex> guard(mutex_);
    networkRecord_ = record;
    networkRecord_.resize(47);
}
Bytes SimCamera::networkRecord() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return networkRecord_;
}
std::string SimCamera::serial() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return textOf(deviceInfo_, 32, 16);
}
std::string SimCamera::deviceName() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return textOf(deviceInfo_, 0, 32);
}
void SimCamera::setParamText(const std::string& text) {
    std::lock_guard<std::mutex> guard(mutex_);
    paramText_ = text;
}
std::string SimCamera::importedText() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return importedText_;
}
int SimCamera::factoryResets() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return factoryResets_;
}
void SimCamera::setFaults(const SimFaults& faults) {
    std::lock_guard<std::mutex> guard(mutex_);
    faults_ = faults;
}
SimFaults SimCamera::faults() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return faults_;
}
void SimCamera::setStatus(uint8_t command, int status) {
    std::lock_guard<std::mutex> guard(mutex_);
    status_[command] = status;
}
int SimCamera::statusFor(uint8_t command) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = status_.find(command);
    return it == status_.end() ? 1 : it->second;
}
void SimCamera::setRefuseLogin(bool refuse) {
    std::lock_guard<std::mutex> guard(mutex_);
    refuseLogin_ = refuse;
}
void SimCamera::setChallenge(const std::array<uint8_t, 8>& challenge) {
    std::lock_guard<std::mutex> guard(mutex_);
    fixedChallenge_ = true;
    challenge_ = challenge;
}
void SimCamera::setKeepAliveEcho(bool echo) {
    std::lock_guard<std::mutex> guard(mutex_);
    keepAliveEcho_ = echo;
}
void SimCamera::setRequireLogin(bool require) {
    std::lock_guard<std::mutex> guard(mutex_);
    requireLogin_ = require;
}
std::vector<SimPacket> SimCamera::received() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return received_;
}
int SimCamera::countReceived(uint8_t command) const {
    std::lock_guard<std::mutex> guard(mutex_);
    int n = 0;
    for (const auto& p : received_) n += p.command == command;
    return n;
}
void SimCamera::clearReceived() {
    std::lock_guard<std::mutex> guard(mutex_);
    received_.clear();
}
void SimCamera::setRecording(bool on) {
    std::lock_guard<std::mutex> guard(mutex_);
    recording_ = on;
}
int SimCamera::logins() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return logins_;
}
int SimCamera::connectionsAccepted() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return accepted_;
}
std::vector<SimCamera::Connection> SimCamera::connections() const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<Connection> all;
    for (const auto& entry : connections_) all.push_back(entry.second);
    return all;
}
int SimCamera::openLinks() const { return openLinks_; }

}  // namespace sim
