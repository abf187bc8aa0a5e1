#pragma once

#include <QString>

#include "DeviceJob.h"

// Sends one parameter text to one camera.
class ImportParams : public DeviceJob {
    Q_OBJECT

public:
    ImportParams(QString ip, QString params, DeviceAccount account, int startPauseMs = kStartPauseMs);
    ~ImportParams() override;

    void importDevice(QString ip, QString params);

protected:
    void run() override;

private:
    const QString params;
};
