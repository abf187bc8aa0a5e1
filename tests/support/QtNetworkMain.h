#pragma once
// main() for QtTest network tests: refuses to run outside the tests' private network namespace.

#include <QCoreApplication>
#include <QtTest>

#include <cstdio>
#include <string>

#include "SimNetwork.h"

// False (with a message) when the test does not run inside the private network namespace.
inline bool runsInPrivateNetwork() {
    std::string why;
    if (sim::inPrivateNetwork(&why)) return true;
    std::fprintf(stderr, "refusing to run: %s\n", why.c_str());
    return false;
}

// ApplicationClass: QCoreApplication, or QApplication for tests of widgets.
#define SCOUTLINE_QTEST_NET_MAIN_WITH(TestClass, ApplicationClass) \
    int main(int argc, char** argv) {                              \
        if (!runsInPrivateNetwork()) return 1;                     \
        ApplicationClass app(argc, argv);                          \
        TestClass test;                                            \
        return QTest::qExec(&test, argc, argv);                    \
    }

#define SCOUTLINE_QTEST_NET_MAIN(TestClass) SCOUTLINE_QTEST_NET_MAIN_WITH(TestClass, QCoreApplication)
