#pragma once
// Starts a thread and waits for it to end, in an order the thread sanitizer can see.
//
// QThread::wait() orders through Qt's own lock, which the sanitizer does not see: when the thread has
// already ended by the time wait() is called, what its run() wrote looks unordered with everything the
// caller does next. The end is also passed through an atomic set from finished(), which the thread
// emits after run() returns.

#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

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

// Declared after a thread and what it talks to: when the case leaves with the thread still running
// (a failed wait), wake makes it end soon (the camera answers again, or is gone) and the thread is
// waited for, since destroying a running QThread aborts the whole executable.
class EndsBeforeLeaving {
public:
    EndsBeforeLeaving(QThread& thread, std::function<void()> wake, unsigned long limitMs = 60000)
        : m_thread(thread), m_wake(std::move(wake)), m_limitMs(limitMs) {}
    ~EndsBeforeLeaving() {
        if (!m_thread.isRunning()) return;
        m_wake();
        if (!m_thread.wait(m_limitMs)) qFatal("a thread still runs %lu ms after it was woken", m_limitMs);
    }
    EndsBeforeLeaving(const EndsBeforeLeaving&) = delete;
    EndsBeforeLeaving& operator=(const EndsBeforeLeaving&) = delete;

private:
    QThread& m_thread;
    const std::function<void()> m_wake;
    const unsigned long m_limitMs;
};
