#include "SimTextSearchResponder.h"

#include <iconv.h>

#include <cstdlib>

namespace sim {
namespace {

const char kRequestLine[] = "SEARCH * IMAGE+/1.0\r\n";

std::string lineValue(const std::string& text, const std::string& key) {
    size_t at = text.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    return text.substr(at, text.find_first_of("\r\n", at) - at);
}

}  // namespace

SimTextSearchResponder::SimTextSearchResponder(std::string address, std::string name, TextSearchOptions options)
    : SimMulticastResponder(std::move(address), kGroup, kPort), m_name(std::move(name)), m_options(options) {}

SimTextSearchResponder::~SimTextSearchResponder() { stop(); }

void SimTextSearchResponder::setOptions(const TextSearchOptions& options) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_options = options;
}

SimTextSearchResponder::State SimTextSearchResponder::snapshot() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return State{m_requests, m_answers};
}

std::string SimTextSearchResponder::toGbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == iconv_t(-1)) return utf8;
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* from = in.data();
    char* to = out.data();
    size_t left = in.size(), room = out.size();
    size_t r = iconv(cd, &from, &left, &to, &room);
    iconv_close(cd);
    if (r == size_t(-1)) return utf8;
    out.resize(out.size() - room);
    return out;
}

void SimTextSearchResponder::invert(Bytes& bytes) {
    for (auto& b : bytes) b = uint8_t(~b);
}

void SimTextSearchResponder::onDatagram(const Bytes& data, const sockaddr_in& from) {
    Bytes plain = data;
    invert(plain);
    TextSearchRequest request;
    request.text.assign(plain.begin(), plain.end());
    if (request.text.rfind(kRequestLine, 0) != 0) return;  // answers of other cameras
    request.from = textOf(from) + ":" + std::to_string(ntohs(from.sin_port));
    request.cseq = lineValue(request.text, "CSeq:");
    request.clientId = lineValue(request.text, "Client-ID:");
    request.size = data.size();
    TextSearchOptions o;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_requests.push_back(request);
        o = m_options;
    }
    if (o.silent) return;
    Bytes answer = answerTo(request, o);
    sockaddr_in to = from;
    if (o.late) {
        std::lock_guard<std::mutex> guard(m_mutex);
        std::swap(answer, m_held);
        std::swap(to, m_heldTo);
    }
    if (!answer.empty()) send(answer, to, o);
}

void SimTextSearchResponder::send(const Bytes& answer, const sockaddr_in& to, const TextSearchOptions& o) {
    for (int i = 0; i < (o.twice ? 2 : 1); ++i) {
        {
            // Counted before it goes out, so that a client that has it finds it counted.
            std::lock_guard<std::mutex> guard(m_mutex);
            ++m_answers;
        }
        if (o.toGroup) {
            sendWithin(answer, groupEndpoint(), o.delayMs, 0);
        } else {
            sendWithin(answer, to, o.delayMs, o.randomDelayMs);
        }
    }
}

Bytes SimTextSearchResponder::answerTo(const TextSearchRequest& request, const TextSearchOptions& o) const {
    std::string cseq = o.wrongCSeq ? std::to_string(std::strtol(request.cseq.c_str(), nullptr, 10) + 1) : request.cseq;
    std::string text = o.singleBlank ? "IMAGE+/1.0 200 OK\r\n" : "IMAGE+/1.0  200 OK\r\n";
    text += "CSeq:" + cseq + "\r\n";
    text += "Client-ID:" + (o.foreignClient ? "U2NvdXRsaW5lU2VhcmNoOtherClient" : request.clientId) + "\r\n";
    text += "Content-Type:text/IMAGE+\r\n";
    if (!o.withoutIp) text += "IP=" + address() + "\r\n";
    text += "MASK=255.0.0.0\r\nGateway=127.0.0.1\r\nMAC=00:11:22:33:44:55\r\n";
    text += "Platform-Message=" + toGbk(m_name) + "\r\n";
    text += "SYS_VER=V1.0.0\r\n";
    if (o.zeroTail) text += std::string(1, '\0') + "Tail=after zero\r\n";
    Bytes bytes(text.begin(), text.end());
    invert(bytes);
    return bytes;
}

}  // namespace sim
