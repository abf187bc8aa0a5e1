#include "ClientId.h"

#include <cstdlib>

const char kClientIdPrefix[] = "U2NvdXRsaW5lU2VhcmNo";

QString makeClientId() { return makeClientId(std::time(nullptr)); }

QString makeClientId(std::time_t second) {
    std::srand(static_cast<unsigned>(second));
    QString id = QString::fromLatin1(kClientIdPrefix);
    for (int i = 0; i < 10; ++i) {
        const char base = std::rand() % 2 == 0 ? 'a' : 'A';
        id.append(QChar(base + std::rand() % 25));
    }
    return id;
}
