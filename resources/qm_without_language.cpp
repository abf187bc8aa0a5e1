// Copies a compiled translation catalogue without its language block; every other block stays.
// usage: qm_without_language IN.qm OUT.qm
// A .qm is a 16-byte magic number followed by blocks: a tag byte, a 32-bit big-endian length, data.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr size_t kMagicBytes = 16;
constexpr size_t kBlockHeadBytes = 5;  // tag byte + 32-bit length
constexpr unsigned char kLanguageTag = 0xa7;
const unsigned char kMagic[kMagicBytes] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                           0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

bool fail(const char* what, const char* path) {
    std::fprintf(stderr, "qm_without_language: %s: %s\n", path, what);
    return false;
}

uint32_t lengthAt(const std::string& bytes, size_t at) {
    uint32_t length = 0;
    for (size_t i = 0; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
    return length;
}

bool dropLanguage(const std::string& in, std::string* out, const char* path) {
    if (in.size() < kMagicBytes || in.compare(0, kMagicBytes, reinterpret_cast<const char*>(kMagic), kMagicBytes))
        return fail("not a compiled catalogue", path);
    out->assign(in, 0, kMagicBytes);
    for (size_t at = kMagicBytes; at < in.size();) {
        if (in.size() - at < kBlockHeadBytes) return fail("cut block header", path);
        const size_t length = lengthAt(in, at + 1);
        if (in.size() - at - kBlockHeadBytes < length) return fail("cut block", path);
        const size_t blockBytes = kBlockHeadBytes + length;
        if (static_cast<unsigned char>(in[at]) != kLanguageTag) out->append(in, at, blockBytes);
        at += blockBytes;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qm_without_language IN.qm OUT.qm\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        fail("cannot read", argv[1]);
        return 1;
    }
    const std::string in((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::string out;
    if (!dropLanguage(in, &out, argv[1])) return 1;
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    if (!output.write(out.data(), static_cast<std::streamsize>(out.size())) || !output.flush()) {
        fail("cannot write", argv[2]);
        return 1;
    }
    return 0;
}
