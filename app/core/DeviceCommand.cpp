#include "DeviceCommand.h"

#include <camwire/ProtocolControl.h>

bool DeviceCommand::accepted(int result, uint8_t replyStatus) { return result > 0 && replyStatus == 1; }

bool DeviceCommand::send(ProtocolControl& session, unsigned char command, const void* payload, int length) {
    const int result =
        session.SendAndRecvProtocolPacket(command, static_cast<const char*>(payload), length, nullptr, 0);
    return accepted(result, session.m_replyStatus);
}
