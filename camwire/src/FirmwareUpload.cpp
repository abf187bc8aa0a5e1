#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "Timeouts.h"
#include "camwire/ProtocolControl.h"
#include "platform/EventLock.h"
#include "platform/Socket.h"

using camwire::Socket;
namespace chunk = camwire::chunk;

namespace {

constexpr int kAckBufferSize = 128;

// The file name travels without its folders: after the last backslash, else after the last slash.
const char* fileNameOf(const char* path) {
    const char* backslash = std::strrchr(path, '\\');
    if (backslash) return backslash + 1;
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Size as a signed 32-bit count, read once before the first chunk; -1 when unknown.
long fileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size > 0x7FFFFFFFL ? -1 : size;
}

unsigned char flagsFor(uint32_t index, bool last) {
    if (index == 0) return last ? chunk::kOnly : chunk::kFirst;
    return last ? chunk::kLast : chunk::kMiddle;
}

}  // namespace

int ProtocolControl::UpdateSystem(const char* path) {
    if (!m_bConnected || !m_bLoggedIn || !path) return -1;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) return -1;
    m_bUpdating = true;
    const long size = fileSize(file.get());
    const char* name = fileNameOf(path);
    const int n = static_cast<int>(std::strlen(name));
    std::unique_ptr<char[]> packet(new (std::nothrow) char[chunk::size(n)]);
    if (!packet) {
        m_bUpdating = false;
        return -1;
    }
    std::memset(packet.get(), 0, chunk::size(n));
    camwire::putHeader(packet.get(), CmdUpdateFirmware, chunk::size(n), 0);
    camwire::putU16(packet.get() + chunk::nameLength, static_cast<uint16_t>(n));
    std::memcpy(packet.get() + chunk::name, name, n);

    int result = -1;
    long total = 0;
    for (uint32_t index = 0; total < size; ++index) {
        size_t count = std::fread(packet.get() + chunk::data(n), 1, chunk::dataCapacity, file.get());
        if (count == 0) {
            result = -1;  // the file shrank or cannot be read
            break;
        }
        total += static_cast<long>(count);
        const unsigned char flags = flagsFor(index, total >= size);
        camwire::putU32(packet.get() + chunk::index(n), index);
        packet[chunk::flags(n)] = static_cast<char>(flags);
        camwire::putU16(packet.get() + chunk::count(n), static_cast<uint16_t>(count));
        result = sendUpdateCmd(packet.get(), chunk::size(n), flags);
        if (result < 0) break;
    }
    m_bUpdating = false;
    return result;
}

int ProtocolControl::sendUpdateCmd(const char* packet, int length, unsigned char flags) {
    if (!m_bConnected || !m_bLoggedIn || !packet || length <= 0) return -1;
    camwire::EventLock exchange(*m_hSocketEvent);
    if (!m_bConnected) return -1;
    // A chunk sent in part would leave the camera out of step with every later one.
    if (Socket::send(m_socket, packet, length) != length) {
        std::printf("send() failed:setARMCamera\n");
        std::fflush(stdout);
        closeSocket();
        return -1;
    }
    const auto& limits = camwire::timeouts();
    std::this_thread::sleep_for(std::chrono::milliseconds(limits.chunkPauseMs));
    if (flags != chunk::kFirst && flags != chunk::kLast && flags != chunk::kOnly) return 0;
    const int wait = flags == chunk::kFirst ? m_updateAckTimeout : limits.lastChunkAckMs;
    if (!Socket::setReceiveTimeout(m_socket, wait)) {
        closeSocket();
        return -1;
    }
    unsigned char ack[kAckBufferSize] = {};
    const int received = Socket::recv(m_socket, ack, sizeof ack);
    if (!Socket::setReceiveTimeout(m_socket, limits.afterUpdateMs)) {
        closeSocket();
        return -1;
    }
    if (received <= 0) return 0;  // no answer counts as success
    return ack[camwire::header::command] == CmdUpdateFirmware && ack[camwire::header::status] == 1 ? 0 : -1;
}
