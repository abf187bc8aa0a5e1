#include "OnvifContext.h"

#include <cctype>
#include <cstdint>

#include "OnvifTrace.h"
#include "soapH.h"
#include "stdsoap2.h"

extern struct Namespace namespaces[];

namespace {

using HeaderParser = int (*)(struct soap*, const char*, const char*);

// The toolkit's header parser, kept from the first context (every context starts with the same).
HeaderParser toolkitParser(HeaderParser first = nullptr) {
    static const HeaderParser parser = first;
    return parser;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number of at most limit (0: any that fits 64 bits), blanks around it allowed.
bool isByteCount(const char* text, uint64_t limit) {
    while (isBlank(*text)) ++text;
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    uint64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        const unsigned digit = unsigned(*text - '0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    while (isBlank(*text)) ++text;
    return *text == '\0' && (limit == 0 || value <= limit);
}

// A response whose Content-Length is not a byte count within the context's message limit fails:
// the toolkit may ask for that much memory at once (a negative one reads as nearly 2^64).
int checkedHeader(struct soap* ctx, const char* key, const char* value) {
    if (key && value && soap_tag_cmp(key, "Content-Length") == 0 && !isByteCount(value, ctx->recv_maxlength)) {
        onvif_trace("Content-Length is not a byte count of at most %llu: %s\n",
                    static_cast<unsigned long long>(ctx->recv_maxlength), value);
        return ctx->error = SOAP_LENGTH;
    }
    return toolkitParser()(ctx, key, value);
}

}  // namespace

OnvifContext::OnvifContext() : m_soap(soap_new()) {
    if (!m_soap) return;
    soap_set_namespaces(m_soap, namespaces);
    // Answers are read as plain trees: ids and references are not resolved (the device's
    // literal answers use none, and the toolkit's id table copies a clashing id onto itself).
    soap_set_imode(m_soap, SOAP_XML_TREE);
    toolkitParser(m_soap->fparsehdr);
    m_soap->fparsehdr = checkedHeader;
}

OnvifContext::~OnvifContext() {
    if (!m_soap) return;
    soap_destroy(m_soap);
    soap_end(m_soap);
    soap_free(m_soap);
}

void OnvifContext::setTimeouts(int receiveMs, int sendMs, int connectMs) {
    m_soap->recv_timeout = toolkitTimeout(receiveMs);
    m_soap->send_timeout = toolkitTimeout(sendMs);
    m_soap->connect_timeout = toolkitTimeout(connectMs);
}

int OnvifContext::toolkitTimeout(int ms) { return ms % 1000 == 0 ? ms / 1000 : -ms * 1000; }
