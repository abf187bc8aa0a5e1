#pragma once
// The Qt side of the fuzz targets: one application object and no debug output.

#include <QCoreApplication>
#include <QtGlobal>

#include "FuzzGuard.h"

inline void startQuietQt() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// The libFuzzer start-up of a target on Qt: inside the private namespace, with Qt quiet.
#define SCOUTLINE_FUZZ_QT_TARGET()                      \
    extern "C" int LLVMFuzzerInitialize(int*, char***) { \
        requirePrivateNetwork();                         \
        startQuietQt();                                  \
        return 0;                                        \
    }
