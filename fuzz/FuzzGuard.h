#pragma once
// Fuzz targets open sockets: they refuse to run outside the private network namespace, where lo
// is the only interface. (Plain C calls: MemorySanitizer follows them.)

#include <ifaddrs.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline void requirePrivateNetwork() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        std::perror("refusing to run: getifaddrs");
        std::exit(1);
    }
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (std::strcmp(i->ifa_name, "lo") == 0) continue;
        std::fprintf(stderr, "refusing to run: interface %s is present (use tools/fuzz)\n", i->ifa_name);
        std::exit(1);
    }
    freeifaddrs(interfaces);
}
