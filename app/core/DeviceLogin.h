#pragma once

#include <QString>

#include "DeviceAccount.h"

class ProtocolControl;

// The connect and login with which a dialog or a job opens its session on a camera.
class DeviceLogin {
public:
    enum Outcome {
        LoggedIn,
        Refused,  // the camera answered the login and said no: the password is wrong
        Failed,   // no connection, or the login exchange broke off or went astray
    };

    // Connects a session that has made no exchange yet to the camera's command port and logs in.
    static Outcome open(ProtocolControl& session, const QString& ip, const DeviceAccount& account);
};
