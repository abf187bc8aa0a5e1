#pragma once

#include <QString>

// The form of a stream address: "rtmp://", a host with an optional ":" and port, then a "/".
class StreamAddress {
public:
    enum Reason {
        Valid,
        AddressError,  // no "rtmp://" or no "/" after it, or a host that is neither an address nor a name
        PortError,     // a dotted address with a port of 65536 or more
    };

    static Reason check(const QString& address);
};
