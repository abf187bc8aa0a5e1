#pragma once
// Starts a thread and waits for it to end, in an order the thread sanitizer can see.
//
// QThread::wait() orders through Qt's own lock, which the sanitizer does not see: when the thread has
// already ended by the time wait() is called, what its run() wrote looks unordered with everything the
// caller does next. The end is also passed through an atomic set from finished(), which the thread
// emits after run() returns.

#include <QThread>
#include <atomic>
#include <memory>

inline bool startAndWait(QThread& thread, unsigned long timeoutMs) {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    const QMetaObject::Connection connection = QObject::connect(
        &thread, &QThread::finished, &thread, [ended] { ended->store(true, std::memory_order_release); },
        Qt::DirectConnection);
    thread.start();
    const bool done = thread.wait(timeoutMs) && ended->load(std::memory_order_acquire);
    QObject::disconnect(connection);
    return done;
}
