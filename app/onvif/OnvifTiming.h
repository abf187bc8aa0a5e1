#pragma once

// Time-outs and pauses of the ONVIF client; tests pass shorter ones.
struct OnvifTiming {
    int probeTimeoutMs = 2000;         // receive (per datagram), send and connect of a discovery
    int probePauseMs = 50;             // after each of the four probes
    int queryTimeoutMs = 5000;         // receive, send and connect of the queries of a search
    int writeTimeoutMs = 5000;         // receive and send of a network write
    int writeConnectTimeoutMs = 3000;  // connect of a network write
};
