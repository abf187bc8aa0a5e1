// gtest main for network tests: refuses to run outside the private namespace.
#include <gtest/gtest.h>

#include "SimNetwork.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!sim::requirePrivateNetwork()) return 1;
    return RUN_ALL_TESTS();
}
