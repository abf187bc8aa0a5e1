#pragma once

namespace camwire {

// Every time limit of a session in one place. The product never changes these values;
// tests built against the static library may shorten them.
struct Timeouts {
    int exchangeMs = 3000;          // send and receive, from the connect on
    int connectWaitMs = 5000;       // bounded wait of the non-blocking connect
    int keepAlivePeriodMs = 5000;   // wait between two keep-alive checks
    int firstChunkAckMs = 5000;     // default of m_updateAckTimeout
    int lastChunkAckMs = 230000;    // acknowledgement of the last or only chunk
    int afterUpdateMs = 2000;       // receive time-out left after an upload or reset command
    int chunkPauseMs = 30;          // pause after every chunk
    int resetAckMs = 13000;         // answer to a reset command
};

Timeouts& timeouts();

}  // namespace camwire
