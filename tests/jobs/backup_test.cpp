#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <functional>
#include <memory>

#include "JobLog.h"
#include "QtNetworkMain.h"
#include "SimCamera.h"
#include "SimFirmwareBackup.h"
#include "SimNetwork.h"
#include "ThreadRun.h"
#include "jobs/BackupFireware.h"

namespace {

constexpr int kShortWaitMs = 300;
constexpr int kRealWaitMs = 3000;
constexpr int kMarginMs = 5000;  // connection, the answers that came, and a loaded machine

struct BackupCase {
    int imageSize = 0;
    sim::SimFirmwareBackup::Options options;  // all but the image
    sim::SimFaults faults;
    int written = 0;  // bytes of the image that end up in the file
    QString line;
    int requests = 0;
    bool realWait = false;  // the job's own wait for an answer instead of the shortened one
};

QByteArray imageOf(int size) {
    QByteArray image(size, '\0');
    quint32 x = 12345;
    for (char& c : image) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 23);
    }
    return image;
}

sim::Bytes bytesOf(const QByteArray& a) { return sim::Bytes(a.begin(), a.end()); }

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Runs a backup that sends at most requests requests, each answered or given up within the answer wait.
// wake ends a backup still running when the wait fails (a camera that is gone).
void runJob(const QString& ip, const QString& path, const std::function<void()>& wake, bool realWait = false,
            int requests = 1) {
    std::unique_ptr<BackupFireware> job(realWait ? new BackupFireware(0, ip, path)
                                                 : new BackupFireware(0, ip, path, kShortWaitMs));
    EndsBeforeLeaving ends(*job, wake);
    const int limitMs = requests * (realWait ? kRealWaitMs : kShortWaitMs) + kMarginMs;
    QVERIFY2(startAndWait(*job, limitMs), qPrintable(QStringLiteral("still running after %1 ms").arg(limitMs)));
}

}  // namespace

Q_DECLARE_METATYPE(BackupCase)

class BackupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { log.reset(new JobLog); }
    void cleanupTestCase() { log.reset(); }
    void init() { QVERIFY(dir.isValid()); }
    void backup_data();
    void backup();
    void emptyPathSendsNothing();
    void emptyAddressEmptiesTheFile();
    void unwritableFileStopsTheBackup();
    void destroyingARunningJobWaitsForIt();

private:
    QTemporaryDir dir;
    std::unique_ptr<JobLog> log;
};

void BackupTest::backup_data() {
    QTest::addColumn<BackupCase>("c");
    auto row = [](const char* name, int imageSize, int chunkSize, int written, const char* line, int requests,
                  const std::function<void(BackupCase&)>& adjust = {}) {
        BackupCase c;
        c.imageSize = imageSize;
        c.options.chunkSize = chunkSize;
        c.written = written;
        c.line = QString::fromLatin1(line);
        c.requests = requests;
        if (adjust) adjust(c);
        QTest::newRow(name) << c;
    };
    using C = BackupCase&;
    row("one chunk, end flag 9", 100, 1024, 100, "file end", 1);
    row("three chunks, end flag 8", 3000, 1000, 3000, "file end", 3, [](C c) { c.options.endFlag = 8; });
    row("data over three reads", 3000, 1500, 3000, "file end", 2, [](C c) { c.options.splitParts = 3; });
    row("counts above 32767", 100000, 40000, 100000, "file end", 3);
    row("count 0 with end flag 8", 2000, 1000, 2000, "file end", 3, [](C c) { c.options.emptyLastChunk = true; });
    row("empty image", 0, 1000, 0, "file end", 1);
    row("status 0 in the third reply", 5000, 1000, 2000, "recve file error", 3, [](C c) { c.options.failAt = 2; });
    row("more data than count", 3000, 1000, 1000, "recve file error", 2, [](C c) { c.options.extraAt = 1; });
    row("data stop before count", 3000, 1000, 1000, "recve file error", 2, [](C c) { c.options.truncateAt = 1; });
    row("no answer", 3000, 1000, 0, "recve file error", 1, [](C c) { c.options.silentFrom = 0; });
    row("no answer after two chunks", 5000, 1000, 2000, "recve file error", 3, [](C c) { c.options.silentFrom = 2; });
    row("no answer, real wait", 3000, 1000, 0, "recve file error", 1, [](C c) {
        c.options.silentFrom = 0;
        c.realWait = true;
    });
    row("wrong command byte", 3000, 1000, 0, "recve file error", 1, [](C c) {
        c.faults.command = 0xC4;
        c.faults.wrongCommand = true;
    });
    row("wrong marker", 3000, 1000, 0, "recve file error", 1, [](C c) {
        c.faults.command = 0xC4;
        c.faults.wrongMarker = true;
    });
    row("connection closed", 3000, 1000, 0, "recve file error", 1, [](C c) {
        c.faults.command = 0xC4;
        c.faults.close = true;
    });
    row("first read shorter than the head", 3000, 1000, 0, "recve file error", 1, [](C c) {
        c.faults.command = 0xC4;
        c.faults.splitAt = 18;
    });
    // Its count reads right from the 21 bytes, and the rest of the chunk follows: still a failure.
    row("first read one byte short of the head", 100, 1024, 0, "recve file error", 1, [](C c) {
        c.faults.command = 0xC4;
        c.faults.splitAt = 21;
    });
}

void BackupTest::backup() {
    QFETCH(BackupCase, c);
    const QByteArray image = imageOf(c.imageSize);
    sim::SimCamera camera(sim::cameraAddress(0));
    c.options.image = bytesOf(image);
    sim::SimFirmwareBackup backup(camera, c.options);
    camera.setFaults(c.faults);
    QVERIFY(camera.start());
    const QString path = dir.filePath("backup.bin");
    writeFile(path, QByteArray(200000, 'Z'));  // an existing file is replaced

    JobLog::clear();
    const auto started = std::chrono::steady_clock::now();
    runJob(
        QString::fromStdString(camera.address()), path, [&] { camera.stop(); }, c.realWait, c.requests);

    if (c.realWait) QVERIFY(std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(kRealWaitMs));
    QCOMPARE(readFile(path), image.left(c.written));
    QCOMPARE(JobLog::count(c.line), 1);
    QCOMPARE(JobLog::count("file end") + JobLog::count("recve file error"), 1);
    QCOMPARE(backup.requests(), c.requests);
    for (const auto& packet : camera.snapshot().received) {
        QCOMPARE(packet.bytes, (sim::Bytes{0x81, 0xC4, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
    camera.stop();
}

void BackupTest::emptyPathSendsNothing() {
    sim::SimCamera camera(sim::cameraAddress(0));
    sim::SimFirmwareBackup backup(camera, {});
    QVERIFY(camera.start());
    JobLog::clear();
    runJob(QString::fromStdString(camera.address()), QString(), [&] { camera.stop(); });
    QCOMPARE(JobLog::count("open file error"), 1);
    QCOMPARE(JobLog::count("recve file error"), 0);
    QTest::qWait(200);
    QCOMPARE(backup.requests(), 0);
}

void BackupTest::emptyAddressEmptiesTheFile() {
    const QString path = dir.filePath("kept.bin");
    writeFile(path, "previous content");
    JobLog::clear();
    runJob(QString(), path, [] {});
    QCOMPARE(readFile(path), QByteArray());
    QCOMPARE(JobLog::count("recve file error"), 1);
}

void BackupTest::unwritableFileStopsTheBackup() {
    if (!QFile::exists("/dev/full")) QSKIP("no /dev/full here");
    sim::SimCamera camera(sim::cameraAddress(0));
    sim::SimFirmwareBackup::Options options;
    options.image = bytesOf(imageOf(3000));
    options.chunkSize = 1000;
    sim::SimFirmwareBackup backup(camera, options);
    QVERIFY(camera.start());
    JobLog::clear();
    runJob(QString::fromStdString(camera.address()), "/dev/full", [&] { camera.stop(); });
    QCOMPARE(JobLog::count("write file error"), 1);
    QCOMPARE(JobLog::count("file end"), 0);
    QCOMPARE(backup.requests(), 1);
}

void BackupTest::destroyingARunningJobWaitsForIt() {
    sim::SimCamera camera(sim::cameraAddress(0));
    sim::SimFirmwareBackup::Options options;
    options.silentFrom = 0;
    sim::SimFirmwareBackup backup(camera, options);
    QVERIFY(camera.start());
    JobLog::clear();
    {
        BackupFireware job(0, QString::fromStdString(camera.address()), dir.filePath("running.bin"), kShortWaitMs);
        job.start();
        QTRY_COMPARE(backup.requests(), 1);
    }
    QCOMPARE(JobLog::count("recve file error"), 1);
}

SCOUTLINE_QTEST_NET_MAIN(BackupTest)
#include "backup_test.moc"
