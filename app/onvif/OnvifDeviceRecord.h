#pragma once
// One ONVIF device's data as fixed-width, NUL-terminated 8-bit text fields. A plain value: its owner
// zeroes it before a search and copies it whole.

struct OnvifDeviceRecord {
    char reserved[128];        // filled by no operation
    char model[64];            // device information: Model
    char ip[64];               // first interface's address (or the service address's host)
    char mask[64];             // from the class of ip
    char mac[64];              // first interface's hardware address
    char gateway[64];          // first IPv4 default gateway
    char firmware[736];        // device information: FirmwareVersion
    char dhcp[4];              // "0" or "1"
    char dns[160];             // first DNS server in use
    char serviceAddress[400];  // device service address, normalised
    char mainStreamUri[200];   // stream URI of the first media profile
    char subStreamUri[200];    // stream URI of the second media profile
    char reservedTail[32];     // filled by no operation
};
