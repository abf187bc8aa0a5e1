#pragma once
// When the camera took a command, and the exchange of a command whose reply carries no data.

#include <cstdint>

class ProtocolControl;

class DeviceCommand {
public:
    // Accepted only when the exchange returned a positive length and the reply status is 1: the session
    // does not reset its status before an exchange, so a status of 1 alone may be an earlier reply's.
    static bool accepted(int result, uint8_t replyStatus);
    // Sends the command with its payload on a logged-in session; true when the camera accepted it.
    static bool send(ProtocolControl& session, unsigned char command, const void* payload, int length);
};
