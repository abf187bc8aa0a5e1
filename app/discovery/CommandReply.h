#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class UdpCast;

// Classification of "MCTP/1.0" command replies, as the searches' readyRead slots use it.
class CommandReply {
public:
    // -1: not such a reply; 0: the reply to a "set  net" command; 1: another such reply.
    static int type(const QByteArray& data);
    // 1 for such a reply that reports "Success", else 0.
    static int state(const QByteArray& data);
    // Reads every pending datagram into rawText and lastState; calls matched for each of the
    // expected type.
    static void readAll(UdpCast& socket, QString& rawText, int& lastState, int expectedType,
                        const std::function<void()>& matched);
};
