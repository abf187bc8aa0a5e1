#pragma once

namespace camwire {

// Every time limit of a session, in one place: the product's values.
constexpr int kExchangeMs = 3000;         // send and receive, from the connect on
constexpr int kConnectWaitMs = 5000;      // bounded wait of the non-blocking connect
constexpr int kKeepAlivePeriodMs = 5000;  // wait between two keep-alive checks
constexpr int kFirstChunkAckMs = 5000;    // default of m_updateAckTimeout
constexpr int kLastChunkAckMs = 230000;   // acknowledgement of the last or only chunk
constexpr int kAfterUpdateMs = 2000;      // receive time-out left after an upload or reset command
constexpr int kChunkPauseMs = 30;         // pause after every chunk
constexpr int kResetAckMs = 13000;        // answer to a reset command

// The limits a session reads.
struct Timeouts {
    int exchangeMs = kExchangeMs;
    int connectWaitMs = kConnectWaitMs;
    int keepAlivePeriodMs = kKeepAlivePeriodMs;
    int firstChunkAckMs = kFirstChunkAckMs;
    int lastChunkAckMs = kLastChunkAckMs;
    int afterUpdateMs = kAfterUpdateMs;
    int chunkPauseMs = kChunkPauseMs;
    int resetAckMs = kResetAckMs;

    // A copy with one limit changed: timeouts().with(&Timeouts::exchangeMs, 200).
    Timeouts with(int Timeouts::*limit, int ms) const {
        Timeouts changed = *this;
        changed.*limit = ms;
        return changed;
    }
};

// The limits in force: the product's, unless a TimeoutOverride (the test hook) is alive.
const Timeouts& timeouts();

}  // namespace camwire
