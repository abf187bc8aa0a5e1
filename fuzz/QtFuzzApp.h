#pragma once
// The Qt side of the fuzz targets: one application object and no debug output.

#include <QCoreApplication>
#include <QtGlobal>

inline void startQuietQt() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
