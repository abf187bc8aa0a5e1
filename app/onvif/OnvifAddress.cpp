// Service address filter and the address-class table.
#include <cctype>
#include <cstring>

#include "OnvifClient.h"

namespace {

// Index below which a colon or a space belongs to the scheme ("http:").
constexpr size_t kSchemeEnd = 7;

bool leadsNumber(char c) { return c == '0' || c == '/' || c == '.'; }
bool endsNumber(char c) { return c == '.' || c == ':' || c == '/'; }

// Reads one dotted number of at most three decimal digits up to a full stop or the end of the text.
bool readNumber(const char*& p, int* value) {
    *value = 0;
    for (int digits = 0; *p && *p != '.'; ++p, ++digits) {
        if (!std::isdigit(static_cast<unsigned char>(*p)) || digits == 3) return false;
        *value = *value * 10 + (*p - '0');
    }
    return true;
}

// The first two dotted numbers of ip (an empty first part counts as 0); false when ip has no full
// stop or one of the two parts is not such a number.
bool leadingNumbers(const char* ip, int* first, int* second) {
    const char* p = ip;
    if (!readNumber(p, first) || *p != '.') return false;
    ++p;
    return readNumber(p, second);
}

enum class AddressClass { None, A, B, C };

AddressClass classOf(const char* ip) {
    int first = 0, second = 0;
    if (!ip || !leadingNumbers(ip, &first, &second)) return AddressClass::None;
    if (first >= 1 && first <= 126) return AddressClass::A;
    if (first == 169 && second == 254) return AddressClass::None;  // link-local
    if (first >= 128 && first <= 191) return AddressClass::B;
    if (first >= 192 && first <= 223) return AddressClass::C;
    return AddressClass::None;
}

}  // namespace

void onvif_normalize_xaddr(char* dst, const char* src) {
    if (!src) return;
    const size_t length = std::strlen(src);
    size_t out = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = src[i];
        if ((c == ':' || c == ' ') && i > kSchemeEnd) {
            std::memcpy(dst + out, src + i, length - i);
            out += length - i;
            break;
        }
        if (c == '0') {
            if (i == 0) {
                out = 0;
                break;
            }
            // A zero that ends a number is kept (so is one last in the text or before a space);
            // a zero that leads one is dropped.
            const char next = src[i + 1];
            if (leadsNumber(src[i - 1]) && !endsNumber(next) && next != '\0' && next != ' ') continue;
        }
        dst[out++] = c;
    }
    dst[out] = '\0';
}

const char* onvif_class_mask(const char* ip) {
    switch (classOf(ip)) {
        case AddressClass::A:
            return "255.0.0.0";
        case AddressClass::B:
            return "255.255.0.0";
        case AddressClass::C:
            return "255.255.255.0";
        case AddressClass::None:
            break;
    }
    return nullptr;
}

int onvif_class_prefix_length(const char* ip) {
    switch (classOf(ip)) {
        case AddressClass::A:
            return 8;
        case AddressClass::B:
            return 16;
        case AddressClass::C:
            return 24;
        case AddressClass::None:
            break;
    }
    return -1;
}
