#pragma once
// main() for QtTest network tests: refuses to run outside the tests' private network namespace.

#include <QCoreApplication>
#include <QtTest>

#include "SimNetwork.h"

// ApplicationClass: QCoreApplication, or QApplication for tests of widgets.
#define SCOUTLINE_QTEST_NET_MAIN_WITH(TestClass, ApplicationClass) \
    int main(int argc, char** argv) {                              \
        if (!sim::requirePrivateNetwork()) return 1;               \
        ApplicationClass app(argc, argv);                          \
        TestClass test;                                            \
        return QTest::qExec(&test, argc, argv);                    \
    }

#define SCOUTLINE_QTEST_NET_MAIN(TestClass) SCOUTLINE_QTEST_NET_MAIN_WITH(TestClass, QCoreApplication)
