#include "QuietWindow.h"

#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <thread>

#include "UdpCast.h"

void QuietWindow::read(UdpCast& socket, const std::function<void(const QByteArray&)>& handle) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds step(kPollStepMs);
    QElapsedTimer timer;
    timer.start();
    Clock::time_point wake = Clock::now();
    for (;;) {
        bool restarted = false;
        while (socket.hasPendingDatagram()) {
            handle(socket.readPendingDatagram());
            timer.restart();
            restarted = true;
        }
        // Sleeps of one step each, counted from the last restart, so that their overshoot does
        // not add up over the window.
        wake = (restarted ? Clock::now() : wake) + step;
        std::this_thread::sleep_until(wake);
        if (timer.elapsed() >= kQuietMs || QThread::currentThread()->isInterruptionRequested()) return;
    }
}
