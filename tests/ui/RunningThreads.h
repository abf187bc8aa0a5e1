#pragma once
// The threads of this process as Linux lists them, to see the window's jobs, which the window does not
// hand out: Qt names each thread after its QThread class ("UpgradeThread", "ImportParams",
// "BackupFireware"), and a thread just started carries its creator's name until it runs.

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

class RunningThreads {
public:
    // The threads running now are the ones later calls leave out.
    RunningThreads() {
        const QStringList now = ids();
        m_before = QSet<QString>(now.begin(), now.end());
    }

    // The names of the threads started since and still running. Idle workers of Qt's thread pool, which
    // stay for a while after their work, are left out.
    QStringList started() const {
        QStringList names;
        for (const QString& id : ids()) {
            if (m_before.contains(id)) continue;
            const QString name = nameOf(id);
            if (!name.isEmpty() && name != QLatin1String("Thread (pooled)")) names << name;
        }
        return names;
    }

    // How many running threads have one of these names.
    static int named(const QStringList& names) {
        int count = 0;
        for (const QString& id : ids()) count += names.contains(nameOf(id));
        return count;
    }

private:
    static QStringList ids() {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // Empty for a thread that has ended meanwhile.
    static QString nameOf(const QString& id) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(id));
        if (!comm.open(QIODevice::ReadOnly)) return QString();
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    }

    QSet<QString> m_before;
};
