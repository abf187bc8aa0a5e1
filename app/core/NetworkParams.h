#pragma once
// The camera's network record (NetworkParamsRecord) and the values the settings form shows of it.

#include <camwire/ProtocolRecords.h>

#include <QString>

class NetworkParams {
public:
    struct Values {
        int assign = 0;  // address assignment: 0 manual, 1 DHCP
        QString ip;
        QString mask;
        QString gateway;
        QString dns;  // the preferred DNS
        QString mac;
    };
    enum SecondDns {
        RepeatPreferredDns,  // the preferred DNS goes into both DNS fields
        KeepSecondDns,       // the second DNS stays as the record holds it
    };

    static Values read(const camwire::NetworkParamsRecord& record);
    // Bytes that the values do not cover (38-45, and the second DNS with KeepSecondDns) keep what the
    // record holds, so a camera gets back what it sent.
    static void write(const Values& values, SecondDns secondDns, camwire::NetworkParamsRecord& record);
};
