#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace sim {

// Address of the i-th simulated camera: 127.0.0.2 to 127.0.0.254, then 127.0.1.x and up.
std::string cameraAddress(int index);

// IPv4 endpoint of a dotted address and a port.
sockaddr_in endpoint(const std::string& address, uint16_t port);

// A socket of the given type (SOCK_STREAM, SOCK_DGRAM) with address reuse, bound to at; -1 on failure.
int boundSocket(int type, const sockaddr_in& at);

// True when this process runs in the tests' private network namespace (only lo).
bool inPrivateNetwork(std::string* why = nullptr);

// The same check for a program's start: otherwise "<refusal>: <why>" on standard error and false.
bool requirePrivateNetwork(const char* refusal = "refusing to run");

// The namespace's count of UDP datagrams dropped for a full receive buffer (RcvbufErrors of
// /proc/net/snmp); -1 when it cannot be read.
long long udpReceiveBufferErrors();

}  // namespace sim
