#pragma once

#include <QString>

// Result colour of a table row after the last batch job.
enum RowState { RowNone = -1, RowFailed = 0, RowSuccess = 1 };

// One row of the device table, one per found device.
struct DeviceRow {
    bool checked = false;
    QString ip;
    QString type;  // the device's Platform-Message text
    int state = RowNone;
};
