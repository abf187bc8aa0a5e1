#pragma once
// Debug lines and job results in the order they happen, from every thread.

#include <QObject>
#include <QStringList>

#include "CategoryLog.h"
#include "jobs/DeviceJob.h"

// Every message of every category; warnings and worse also reach the test's output.
// Install it in initTestCase: QTest sets its own message handler when it starts.
class JobLog : public CategoryLog<JobLog> {
public:
    static constexpr const char* category = nullptr;

    static QString resultLine(int index, int state) { return QStringLiteral("result %1 %2").arg(index).arg(state); }

    static QString refusedLine() { return QStringLiteral("login refused"); }

    // Notes each result and each refused login on the job's own thread, so their places among the
    // debug lines show.
    static void watch(DeviceJob& job) {
        QObject::connect(
            &job, &DeviceJob::updateFinishByIndex, &job, [](int index, int state) { note(resultLine(index, state)); },
            Qt::DirectConnection);
        QObject::connect(
            &job, &DeviceJob::loginRefused, &job, [] { note(refusedLine()); }, Qt::DirectConnection);
    }
    // The line of a refused login, when one is expected, right before the result.
    static bool refusedBefore(int index, int state, bool refused) {
        const QStringList all = lines();
        if (!refused) return !all.contains(refusedLine());
        const int at = all.indexOf(refusedLine());
        return all.count(refusedLine()) == 1 && at >= 0 && at + 1 == all.indexOf(resultLine(index, state));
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
};
