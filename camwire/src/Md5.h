#pragma once
// MD5 message digest (RFC 1321).

#include <cstddef>
#include <cstdint>

namespace camwire {

struct Md5Context {
    uint32_t state[4];
    uint64_t bitCount;
    unsigned char block[64];
};

void MD5Init(Md5Context& context);
void MD5Update(Md5Context& context, const unsigned char* input, std::size_t length);
void MD5Final(unsigned char digest[16], Md5Context& context);
void MD5Transform(uint32_t state[4], const unsigned char block[64]);
void MD5DecodeBlock(uint32_t words[16], const unsigned char block[64]);

// Digest of the bytes of text up to its first zero byte.
void MD5Digest(const char* text, unsigned char digest[16]);

}  // namespace camwire
