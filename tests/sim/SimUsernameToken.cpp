#include "SimUsernameToken.h"

#include <openssl/evp.h>

#include "SimXml.h"

namespace sim {
namespace {

std::string base64Decode(const std::string& text) {
    std::string out(text.size() / 4 * 3 + 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                                  reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) return std::string();
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++padding;
    out.resize(size_t(n) - padding);
    return out;
}

std::string base64Encode(const unsigned char* data, size_t size) {
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), data, int(size));
    out.resize(size_t(n));
    return out;
}

}  // namespace

std::string passwordDigest(const std::string& nonce, const std::string& created, const std::string& password) {
    const std::string input = nonce + created + password;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(input.data(), input.size(), digest, &size, EVP_sha1(), nullptr);
    return base64Encode(digest, size);
}

std::string usernameTokenNonce(const std::string& envelope) {
    std::string token;
    return xmlElement(envelope, "UsernameToken", &token) ? base64Decode(xmlText(token, "Nonce")) : std::string();
}

bool validUsernameToken(const std::string& envelope, const std::string& user, const std::string& password) {
    std::string token;
    if (!xmlElement(envelope, "UsernameToken", &token)) return false;
    if (xmlText(token, "Username") != user) return false;
    // The Password element carries its Type as an attribute: only digests are accepted.
    const size_t passwordAt = token.find("Password");
    const size_t passwordEnd = token.find('>', passwordAt);
    if (passwordAt == std::string::npos ||
        token.substr(passwordAt, passwordEnd - passwordAt).find("#PasswordDigest") == std::string::npos)
        return false;
    const std::string nonce = usernameTokenNonce(envelope);
    const std::string created = xmlText(token, "Created");
    return !nonce.empty() && !created.empty() && xmlText(token, "Password") == passwordDigest(nonce, created, password);
}

}  // namespace sim
