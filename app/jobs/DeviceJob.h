#pragma once

#include <QString>
#include <QThread>
#include <functional>

#include "core/DeviceAccount.h"

class ProtocolControl;

// A batch job on one camera: its own session, logged in with the account it was given,
// and one result for its table row.
class DeviceJob : public QThread {
    Q_OBJECT

public:
    static constexpr int kStartPauseMs = 500;  // every job of a batch starts with this pause

    // The row the result belongs to; set before the thread starts.
    void setIndex(int index);

signals:
    void updateFinishByIndex(int index, int state);
    void deviceRebootByIndex(int index, int state);
    void resultReady(int state);
    // The camera answered the login and refused the account; emitted before the job's result.
    void loginRefused();

protected:
    DeviceJob(QString ip, DeviceAccount account, int startPauseMs);

    void startPause() const;
    // Connects and logs in, runs the step on the session, reports the result and closes the session.
    // The step returns a FinishState; without a connection or a login the result is FinishFailed.
    void runOnDevice(const QString& ip, const std::function<int(ProtocolControl&)>& step);
    // "index:<index>" followed by the text.
    void debugLine(const QString& text) const;

    const QString ip;
    const DeviceAccount account;
    int index = -1;

private:
    const int m_startPauseMs;
};
