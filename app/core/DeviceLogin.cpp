#include "DeviceLogin.h"

#include <camwire/ProtocolControl.h>

#include "Text8Bit.h"

DeviceLogin::Outcome DeviceLogin::open(ProtocolControl& session, const QString& ip, const DeviceAccount& account) {
    if (session.ConnectRemoteServer(Text8Bit::address(ip).constData(), camwire::kDevicePort) != 0) return Failed;
    if (session.LoginRemoteServer(Text8Bit::local(account.user).constData(),
                                  Text8Bit::local(account.password).constData()) == 0)
        return LoggedIn;
    // The session was idle before the login: a status other than idle or 1 is the camera's answer to the
    // digest, and a connection still open means nothing broke. A closed, silent or garbled exchange
    // leaves the session disconnected or its status idle.
    const uint8_t status = session.m_replyStatus;
    return session.m_bConnected && status != 1 && status != camwire::kIdleReplyStatus ? Refused : Failed;
}
