#pragma once
// main() for QtTest network tests: refuses to run outside the tests' private network namespace.

#include <QCoreApplication>
#include <QtTest>

#include <cstdio>
#include <string>

#include "SimNetwork.h"

#define SCOUTLINE_QTEST_NET_MAIN(TestClass)                                        \
    int main(int argc, char** argv) {                                              \
        std::string why;                                                           \
        if (!sim::inPrivateNetwork(&why)) {                                        \
            std::fprintf(stderr, "refusing to run: %s\n", why.c_str());            \
            return 1;                                                              \
        }                                                                          \
        QCoreApplication app(argc, argv);                                          \
        TestClass test;                                                            \
        return QTest::qExec(&test, argc, argv);                                    \
    }
