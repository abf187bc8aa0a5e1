// onvifsearch LOCAL_ADDRESS: runs an ONVIF search from that local address and prints each device text.
// The ONVIF account comes from the settings (password from SCOUTLINE_ONVIF_PASSWORD or the keyring).
#include "onvif/OnvifSearch.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: onvifsearch LOCAL_ADDRESS\n");
        return 2;
    }
    OnvifSearch search(QString::fromLocal8Bit(argv[1]));
    if (!search.search()) {
        std::printf("no ONVIF device found\n");
        return 1;
    }
    for (const QString& text : search.foundDeviceTexts()) std::printf("%s\n\n", text.toUtf8().constData());
    return 0;
}
