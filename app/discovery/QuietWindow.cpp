#include "QuietWindow.h"

#include <QElapsedTimer>
#include <QThread>

#include "UdpCast.h"

void QuietWindow::read(UdpCast& socket, const std::function<void(const QByteArray&)>& handle) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        while (socket.hasPendingDatagram()) {
            handle(socket.readPendingDatagram());
            timer.restart();
        }
        QThread::msleep(kPollStepMs);
        if (timer.elapsed() >= kQuietMs) return;
    }
}
