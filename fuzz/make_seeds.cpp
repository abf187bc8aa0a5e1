// Writes the seed corpora of the fuzz targets from the simulator's own traffic: simulated cameras
// answer real requests on loopback and their replies, byte for byte, become the records.
// Run inside the private network namespace: tools/netns build-fuzz/fuzz/make_seeds fuzz/corpus

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QTextCodec>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzGuard.h"
#include "FuzzRecords.h"
#include "Md5.h"
#include "OnvifFuzzCall.h"
#include "SeedClientId.h"
#include "SimFirmwareBackup.h"
#include "SimOnvifCamera.h"
#include "SimSearchCamera.h"
#include "camwire/ProtocolRecords.h"
#include "discovery/OnvifTool.h"
#include "discovery/QzSearch.h"
#include "onvif/OnvifContext.h"
#include "stdsoap2.h"

namespace {

using Bytes = std::vector<char>;
constexpr const char* kCamera = "127.0.0.2";
constexpr int kQuietMs = 150;  // a reply is whole once the camera has been quiet this long

std::string g_folder;

void writeSeed(const std::string& target, const std::string& name, const std::vector<FuzzRecord>& records) {
    const std::string dir = g_folder + "/" + target;
    ::mkdir(dir.c_str(), 0755);
    const Bytes bytes = FuzzRecords::encode(records);
    std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::perror(name.c_str());
    if (f) std::fclose(f);
}

FuzzRecord record(uint8_t tag, const Bytes& data) { return FuzzRecord{tag, data}; }
FuzzRecord record(uint8_t tag, const QByteArray& data) { return FuzzRecord{tag, Bytes(data.begin(), data.end())}; }

void setTimeout(int fd, int ms) {
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

// Everything that arrives until the peer is quiet.
Bytes readReply(int fd) {
    Bytes reply;
    char buffer[70000];
    setTimeout(fd, 1000);
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.insert(reply.end(), buffer, buffer + n);
        setTimeout(fd, kQuietMs);
    }
    return reply;
}

// A raw client of the camera's command port.
class Client {
public:
    Client() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(camwire::kDevicePort);
        ::inet_pton(AF_INET, kCamera, &to.sin_addr);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) std::perror("connect");
    }
    ~Client() { ::close(m_fd); }
    Bytes ask(unsigned char command, const Bytes& payload = {}) {
        Bytes packet(camwire::kHeaderSize);
        camwire::putHeader(packet.data(), command, uint32_t(camwire::kHeaderSize + payload.size()), 7);
        packet.insert(packet.end(), payload.begin(), payload.end());
        return send(packet);
    }
    Bytes send(const Bytes& packet) {
        ::send(m_fd, packet.data(), packet.size(), MSG_NOSIGNAL);
        return readReply(m_fd);
    }
    // The challenge reply and the digest reply of a login as admin / pass5.
    std::vector<FuzzRecord> login() {
        const Bytes challenge = ask(CmdLoginChallenge);
        char input[25];
        std::memset(input, ' ', 24);
        input[24] = 0;
        std::memcpy(input, "admin", 5);
        if (challenge.size() >= 22) std::memcpy(input + 8, challenge.data() + 14, 8);
        std::memcpy(input + 16, "pass5", 5);
        unsigned char digest[16];
        camwire::MD5Digest(input, digest);
        return {record(0, challenge), record(1, ask(CmdLoginDigest, Bytes(digest, digest + 16)))};
    }

private:
    int m_fd = -1;
};

Bytes uploadChunk(unsigned char flags) {
    const int n = 6;
    Bytes packet(size_t(camwire::chunk::data(n)));
    camwire::putHeader(packet.data(), CmdUpdateFirmware, uint32_t(packet.size()), 0);
    camwire::putU16(&packet[camwire::chunk::nameLength], n);
    std::memcpy(&packet[camwire::chunk::name], "fw.bin", n);
    packet[camwire::chunk::flags(n)] = static_cast<char>(flags);
    return packet;
}

// Session seeds; each record's tag is the client call of the fuzz target that reads that reply.
void sessionSeeds(sim::SimCamera& camera) {
    {
        Client c;
        std::vector<FuzzRecord> r = c.login();
        r.push_back(record(1, c.ask(CmdKeepAlive)));
        r.push_back(record(2, c.ask(CmdGetDeviceInfo)));
        r.push_back(record(3, c.ask(CmdGetNetworkParams)));
        r.push_back(record(4, c.ask(CmdExportParams)));
        r.push_back(record(7, c.ask(CmdGetPtzPosition)));
        r.push_back(record(10, c.ask(CmdSetLBTactics, Bytes(4))));
        writeSeed("camwire_session", "login-and-queries", r);
    }
    {
        Client c;
        std::vector<FuzzRecord> r = c.login();
        r.push_back(record(8, c.ask(CmdPtzMove, Bytes(20))));
        c.ask(CmdSetPtzPosition, Bytes(20));
        r.push_back(record(9, c.ask(CmdSetPtzPosition, Bytes(20))));
        r.push_back(record(14, c.ask(CmdFactoryReset)));
        writeSeed("camwire_session", "movement-and-reset", r);
    }
    {
        Client c;
        std::vector<FuzzRecord> r = c.login();
        r.push_back(record(11, c.send(uploadChunk(camwire::chunk::kFirst))));
        r.push_back(record(12, c.send(uploadChunk(camwire::chunk::kLast))));
        writeSeed("camwire_session", "upload", r);
    }
    for (int status : {1, 2}) {
        sim::SimFaults faults;
        faults.command = status == 1 ? CmdLoginChallenge : CmdGetDeviceInfo;
        faults.noticeStatus = status;
        camera.setFaults(faults);
        Client c;
        std::vector<FuzzRecord> r;
        if (status == 1) {
            r.push_back(record(0, c.ask(CmdLoginChallenge)));
        } else {
            r = c.login();
            r.push_back(record(2, c.ask(CmdGetDeviceInfo)));
        }
        writeSeed("camwire_session", "notice-status-" + std::to_string(status), r);
        camera.setFaults({});
    }
}

int udpSocket() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    in_addr interface {};
    ::inet_pton(AF_INET, "127.0.0.1", &interface);
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &interface, sizeof interface);
    return fd;
}

QByteArray askGroup(const char* group, uint16_t port, const QByteArray& request) {
    const int fd = udpSocket();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, group, &to.sin_addr);
    ::sendto(fd, request.constData(), size_t(request.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    setTimeout(fd, 1000);
    char buffer[65536];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
}

void discoverySeeds(sim::SimSearchCamera& camera) {
    Bytes info;
    {
        Client c;
        info = c.ask(CmdGetDeviceInfo);
    }
    for (const char* prefix : {"d", "wsdd"}) {
        sim::DiscoveryOptions options;
        options.port = 80;
        options.prefix = prefix;
        camera.discovery.setOptions(options);
        const QByteArray matches = askGroup("239.255.255.250", 3702, OnvifTool::kProbeDevice);
        writeSeed("ws_discovery", std::string("probe-matches-") + prefix,
                  {record(0, matches), record(0, info), record(0, matches), record(0, QByteArray("<d:XAddrs>")),
                   record(0, QByteArray("</d:XAddrs>"))});
    }
}

void textSearchSeeds(sim::SimSearchCamera& camera) {
    struct Variant {
        const char* name;
        sim::TextSearchOptions options;
    };
    sim::TextSearchOptions zeroTail, withoutIp, singleBlank;
    zeroTail.zeroTail = true;
    withoutIp.withoutIp = true;
    singleBlank.singleBlank = true;
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    for (const Variant& v : {Variant{"reply", {}}, Variant{"zero-tail", zeroTail}, Variant{"without-ip", withoutIp},
                             Variant{"single-blank", singleBlank}}) {
        camera.textSearch.setOptions(v.options);
        QByteArray request = QzSearch::requestText(0, QString::fromLatin1(kSeedClientId));
        invertBytes(request.data(), request.size());
        const QByteArray reply = askGroup("239.255.255.240", 8010, request);
        writeSeed("text_search", v.name, {record(0, reply), record(64, QByteArray("Client-ID:"))});
        QByteArray plain = reply;
        invertBytes(plain.data(), plain.size());
        const QByteArray text = gbk->toUnicode(plain).toUtf8();
        writeSeed("device_text", v.name, {record(0, text), record(0, QByteArray("IP="))});
    }
    writeSeed("device_text", "device-text", {record(0, QByteArray(kCamera)), record(0, QByteArray("IPC-1080P"))});
}

void backupSeeds(sim::SimCamera& camera) {
    struct Variant {
        const char* name;
        sim::SimFirmwareBackup::Options options;
    };
    sim::SimFirmwareBackup::Options base;
    base.image.assign(2500, 0x5A);
    auto emptyLast = base, failing = base, split = base;
    emptyLast.emptyLastChunk = true;
    failing.failAt = 1;
    split.splitParts = 2;
    for (const Variant& v : {Variant{"chunks", base}, Variant{"empty-last", emptyLast}, Variant{"status-0", failing},
                             Variant{"split", split}}) {
        sim::SimFirmwareBackup backup(camera, v.options);
        Client c;
        std::vector<FuzzRecord> r;
        for (int i = 0; i < 6; ++i) {
            const Bytes reply = c.ask(CmdBackupFirmware);
            if (reply.empty()) break;
            r.push_back(record(0, reply));
        }
        writeSeed("backup_reply", v.name, r);
    }
}

// What the ONVIF client receives, one record per connection, through hooks on its context.
namespace onvifrecorder {

std::vector<FuzzRecord>* g_records = nullptr;
SOAP_SOCKET (*g_open)(struct soap*, const char*, const char*, int) = nullptr;
size_t (*g_recv)(struct soap*, char*, size_t) = nullptr;

SOAP_SOCKET open(struct soap* ctx, const char* endpoint, const char* host, int port) {
    g_records->push_back(record(0, Bytes()));
    return g_open(ctx, endpoint, host, port);
}

size_t recv(struct soap* ctx, char* buffer, size_t size) {
    const size_t n = g_recv(ctx, buffer, size);
    g_records->back().data.insert(g_records->back().data.end(), buffer, buffer + n);
    return n;
}

void install(struct soap* ctx) {
    g_open = ctx->fopen;
    g_recv = ctx->frecv;
    ctx->fopen = open;
    ctx->frecv = recv;
}

}  // namespace onvifrecorder

void onvifSeeds() {
    struct Variant {
        const char* name;
        uint8_t call;
        const char* operation;  // answered as answer says; null: every answer normal
        sim::SimOnvifAnswer answer;
    };
    sim::SimOnvifCamera camera(kOnvifFuzzDevice);
    if (!camera.start()) return;
    camera.device.setAccount(kOnvifFuzzUser, kOnvifFuzzPassword);
    for (const Variant& v : {Variant{"information", 0, nullptr, {}}, Variant{"interfaces", 1, nullptr, {}},
                             Variant{"gateway", 2, nullptr, {}}, Variant{"dns", 3, nullptr, {}},
                             Variant{"stream-uris", 4, nullptr, {}},
                             Variant{"refused", 0, "GetDeviceInformation", sim::SimOnvifAnswer::Refuse},
                             Variant{"receiver-fault", 1, "GetNetworkInterfaces", sim::SimOnvifAnswer::Fault},
                             Variant{"empty", 4, "GetProfiles", sim::SimOnvifAnswer::Empty}}) {
        if (v.operation) camera.device.setAnswer(v.operation, v.answer);
        std::vector<FuzzRecord> records;
        onvifrecorder::g_records = &records;
        OnvifContext context;
        OnvifFuzzCall::prepare(context.get(), 1000);
        onvifrecorder::install(context.get());
        OnvifFuzzCall::run(context.get(), v.call, 1000);
        if (v.operation) camera.device.setAnswer(v.operation, sim::SimOnvifAnswer::Normal);
        if (records.empty()) continue;
        records.front().tag = v.call;
        writeSeed("onvif_reply", v.name, records);
    }
    camera.stop();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds CORPUS_FOLDER\n");
        return 2;
    }
    requirePrivateNetwork();
    g_folder = argv[1];
    sim::SimSearchCamera camera(kCamera, "Seed camera", "IPC-1080P");
    camera.camera.setAccount("admin", "pass5");
    camera.camera.setRequireLogin(false);
    if (!camera.start()) return 1;
    sessionSeeds(camera.camera);
    discoverySeeds(camera);
    textSearchSeeds(camera);
    backupSeeds(camera.camera);
    camera.stop();
    onvifSeeds();
    return 0;
}
