#pragma once

#include <QString>

// One device's editable network identity, built from its device text and shown by the settings dialog.
struct DeviceRecord {
    int assign = 0;  // index of the assignment selector: 0 manual, 1 DHCP
    QString ip;
    QString mask;
    QString gateway;
    QString dns;
    QString mac;
    QString platform;  // travels with the record; neither shown nor sent
    QString sysVer;    // likewise
};
