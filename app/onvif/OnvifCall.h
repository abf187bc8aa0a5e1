#pragma once
// Helpers shared by the ONVIF calls.

#include <cstddef>
#include <cstring>

#include "OnvifTrace.h"
#include "soapH.h"
#include "wsseapi.h"

namespace onvif {

// Adds the UsernameToken of one call; the context's error (an earlier one too) when it holds one.
inline int addToken(struct soap* ctx, const char* user, const char* password) {
    soap_wsse_add_UsernameTokenDigest(ctx, "user", user, password);
    return ctx->error;
}

// The context's error after a call, traced.
inline int callFailed(struct soap* ctx, const char* call) {
    onvif_trace("%s failed: error %d\n", call, ctx->error);
    return ctx->error;
}

// A response without an element the caller needs.
inline int missing(const char* call, const char* element) {
    onvif_trace("%s: the response has no %s\n", call, element);
    return -1;
}

// Copies text into a fixed field, cut to fit, always terminated.
template <size_t N>
void copyField(char (&field)[N], const char* text) {
    const size_t length = std::strlen(text);
    const size_t kept = length < N ? length : N - 1;
    std::memcpy(field, text, kept);
    field[kept] = '\0';
}

}  // namespace onvif
