#pragma once
// Debug lines and job results in the order they happen, from every thread.

#include <QObject>
#include <QStringList>
#include <mutex>

#include "DeviceJob.h"

// Install it in initTestCase: QTest sets its own message handler when it starts.
class JobLog {
public:
    JobLog() {
        clear();
        previous_ = qInstallMessageHandler(&JobLog::handler);
    }
    ~JobLog() { qInstallMessageHandler(previous_); }
    JobLog(const JobLog&) = delete;
    JobLog& operator=(const JobLog&) = delete;

    static QStringList lines() {
        std::lock_guard<std::mutex> guard(mutex());
        return store();
    }
    static void clear() {
        std::lock_guard<std::mutex> guard(mutex());
        store().clear();
    }
    static int count(const QString& line) { return lines().count(line); }
    static void note(const QString& line) {
        std::lock_guard<std::mutex> guard(mutex());
        store().append(line);
    }
    static QString resultLine(int index, int state) { return QStringLiteral("result %1 %2").arg(index).arg(state); }

    // Notes each result on the job's own thread, so its place among the debug lines shows.
    static void watch(DeviceJob& job) {
        QObject::connect(
            &job, &DeviceJob::updateFinishByIndex, &job, [](int index, int state) { note(resultLine(index, state)); },
            Qt::DirectConnection);
    }
    // Exactly one result for the row, with this state, right before the job's closing line.
    static bool reportedOnce(int index, int state) {
        const QStringList all = lines();
        int results = 0;
        for (const QString& line : all) results += line.startsWith(QStringLiteral("result %1 ").arg(index));
        const int at = all.indexOf(resultLine(index, state));
        const int closing = all.indexOf(QStringLiteral("index:%1  update state:%2").arg(index).arg(state));
        return results == 1 && at >= 0 && closing > at && all.lastIndexOf(resultLine(index, state)) == at;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message) { note(message); }
    // A standard mutex, so that the thread sanitizer sees the locking.
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static QStringList& store() {
        static QStringList s;
        return s;
    }

    QtMessageHandler previous_;
};
