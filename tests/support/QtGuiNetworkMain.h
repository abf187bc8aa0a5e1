#pragma once
// main() for QtTest network tests of widgets: a QApplication inside the private network namespace.

#include <QApplication>

#include "QtNetworkMain.h"

#define SCOUTLINE_QTEST_NET_GUI_MAIN(TestClass) SCOUTLINE_QTEST_NET_MAIN_WITH(TestClass, QApplication)
