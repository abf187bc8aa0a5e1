#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Md5.h"

namespace {

std::string hex(const unsigned char digest[16]) {
    char out[33];
    for (int i = 0; i < 16; ++i) std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
    return out;
}

struct Vector {
    const char* text;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, MatchesRfc1321TestSuite) {
    for (const auto& v : kRfc1321) {
        unsigned char digest[16];
        camwire::MD5Digest(v.text, digest);
        EXPECT_EQ(hex(digest), v.digest) << '"' << v.text << '"';
    }
}

TEST(Md5, StopsAtFirstZeroByte) {
    const char text[] = {'a', 'b', 'c', 0, 'x', 'y', 0};
    unsigned char digest[16];
    camwire::MD5Digest(text, digest);
    EXPECT_EQ(hex(digest), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5, UpdatesInPiecesAcrossBlockBoundaries) {
    const std::string text(200, 'q');
    unsigned char whole[16], pieces[16];
    camwire::MD5Digest(text.c_str(), whole);
    camwire::Md5Context context;
    camwire::MD5Init(context);
    for (size_t at = 0; at < text.size(); at += 7)
        camwire::MD5Update(context, reinterpret_cast<const unsigned char*>(text.data()) + at,
                           std::min<size_t>(7, text.size() - at));
    camwire::MD5Final(pieces, context);
    EXPECT_EQ(hex(whole), hex(pieces));
}

}  // namespace
