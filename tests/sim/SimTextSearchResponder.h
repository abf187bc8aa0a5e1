#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "SimMulticastResponder.h"

namespace sim {

// How a simulated camera answers text-search requests.
struct TextSearchOptions {
    int delayMs = 0;             // wait before answering; datagrams in between are served meanwhile
    int randomDelayMs = 0;       // answer the sender after a random wait of 0 to this, drawn per answer
    bool wrongCSeq = false;      // echo the sequence number plus one
    bool singleBlank = false;    // one blank between "1.0" and "200" in the status line
    bool foreignClient = false;  // echo another client identifier
    bool withoutIp = false;      // leave out the "IP=" line
    bool toGroup = false;        // answer to the group instead of the sender
    bool twice = false;          // send every answer twice
    bool late = false;           // answer each request only when the next one arrives
    bool zeroTail = false;       // a zero byte and one more line after the entries
    bool silent = false;         // answer nothing
};

// One request as the camera received it.
struct TextSearchRequest {
    std::string from;  // sender address and port, "a.b.c.d:port"
    std::string text;  // inverted back
    std::string cseq;
    std::string clientId;
    size_t size = 0;  // bytes on the wire
};

// Answers every text-search request on 239.255.255.240:8010: inverted replies with the status
// line, CSeq and Client-ID echoed, the camera's entries and its name in GBK, CR LF line ends.
class SimTextSearchResponder : public SimMulticastResponder {
public:
    static constexpr const char* kGroup = "239.255.255.240";
    static constexpr uint16_t kPort = 8010;

    // name in UTF-8; it goes out as GBK.
    SimTextSearchResponder(std::string address, std::string name, TextSearchOptions options = {});
    ~SimTextSearchResponder() override;

    // What arrived and went out, taken at one moment.
    struct State {
        std::vector<TextSearchRequest> requests;
        int answersSent = 0;  // sent, or waiting for their delay to go out
    };

    void setOptions(const TextSearchOptions& options);
    State snapshot() const;

    // Converts UTF-8 text to GBK.
    static std::string toGbk(const std::string& utf8);
    static void invert(Bytes& bytes);

protected:
    void onDatagram(const Bytes& data, const sockaddr_in& from) override;

private:
    Bytes answerTo(const TextSearchRequest& request, const TextSearchOptions& o) const;
    void send(const Bytes& answer, const sockaddr_in& to, const TextSearchOptions& o);

    const std::string m_name;
    mutable std::mutex m_mutex;
    TextSearchOptions m_options;
    std::vector<TextSearchRequest> m_requests;
    Bytes m_held;  // answer kept back for a late reply
    sockaddr_in m_heldTo{};
    int m_answers = 0;
};

}  // namespace sim
