#pragma once

#include <QString>

// The account a job or dialog logs in to cameras with.
struct DeviceAccount {
    QString user;
    QString password;
};
