#pragma once

#include <QByteArray>
#include <functional>

class UdpCast;

// The reading loop of both searches: every pending datagram goes to handle and restarts the
// window; the loop polls every kPollStepMs and ends once the socket has been quiet for kQuietMs,
// or at the next poll once the current thread is asked to stop (QThread::requestInterruption).
class QuietWindow {
public:
    static constexpr int kQuietMs = 2000;
    static constexpr int kPollStepMs = 100;

    static void read(UdpCast& socket, const std::function<void(const QByteArray&)>& handle);
};
