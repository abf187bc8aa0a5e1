#pragma once

#include <string>

namespace sim {

// Checks the WS-Security UsernameToken of a SOAP message: the user name and a PasswordDigest equal
// to Base64(SHA-1(nonce, created, password)), as the UsernameToken Profile 1.0 defines it.
bool validUsernameToken(const std::string& envelope, const std::string& user, const std::string& password);

// The decoded Nonce of a SOAP message's UsernameToken; empty when it has none.
std::string usernameTokenNonce(const std::string& envelope);

// The digest a client sends for nonce (raw bytes), created and password, in Base64.
std::string passwordDigest(const std::string& nonce, const std::string& created, const std::string& password);

}  // namespace sim
