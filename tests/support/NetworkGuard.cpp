// gtest main for network tests: refuses to run outside the private namespace.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "SimNetwork.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string why;
    if (!sim::inPrivateNetwork(&why)) {
        std::fprintf(stderr, "refusing to run: %s\n", why.c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
