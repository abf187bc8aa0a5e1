#include "SimNetwork.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace sim {

std::string cameraAddress(int index) {
    if (index < 253) return "127.0.0." + std::to_string(index + 2);
    int k = index - 253;
    return "127.0." + std::to_string(1 + k / 254) + "." + std::to_string(1 + k % 254);
}

sockaddr_in endpoint(const std::string& address, uint16_t port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &at.sin_addr);
    return at;
}

int boundSocket(int type, const sockaddr_in& at) {
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool inPrivateNetwork(std::string* why) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        if (why) *why = "cannot list network interfaces";
        return false;
    }
    std::set<std::string> names;
    bool loUp = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        names.insert(a->ifa_name);
        if (!std::strcmp(a->ifa_name, "lo") && (a->ifa_flags & IFF_UP)) loUp = true;
    }
    freeifaddrs(list);
    if (names.size() != 1 || !loUp) {
        if (why) *why = "network tests must run in the private namespace of tools/test (only 'lo', up)";
        return false;
    }
    return true;
}

bool requirePrivateNetwork(const char* refusal) {
    std::string why;
    if (inPrivateNetwork(&why)) return true;
    std::fprintf(stderr, "%s: %s\n", refusal, why.c_str());
    return false;
}

long long udpReceiveBufferErrors() {
    // Two "Udp:" lines: the field names, then their values.
    std::ifstream snmp("/proc/net/snmp");
    std::vector<std::string> names;
    for (std::string line; std::getline(snmp, line);) {
        if (line.rfind("Udp: ", 0) != 0) continue;
        std::istringstream fields(line.substr(5));
        if (names.empty()) {
            for (std::string name; fields >> name;) names.push_back(name);
            continue;
        }
        long long value = -1;
        for (const std::string& name : names) {
            if (!(fields >> value)) return -1;
            if (name == "RcvbufErrors") return value;
        }
        return -1;
    }
    return -1;
}

}  // namespace sim
