#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "JobLog.h"
#include "QtGuiNetworkMain.h"
#include "RunningThreads.h"
#include "SimCamera.h"
#include "SimFirmwareBackup.h"
#include "SimNetwork.h"
#include "WindowDriver.h"

namespace {

constexpr int kBackupMs = 30000;
constexpr int kChunk = 1000;
const QString kRefused = QStringLiteral("backup still running, start refused");
const QString kFileEnd = QStringLiteral("file end");
// Every way a backup ends, one line each.
const QStringList kEndLines{kFileEnd, "recve file error", "open file error", "write file error"};

QStringList endLines() {
    QStringList ends;
    for (const QString& line : JobLog::lines())
        if (kEndLines.contains(line)) ends << line;
    return ends;
}

// Waits for the count-th end of a backup, which must be this line: "" then, else what ended it.
QString backupEnds(const QString& expected, int count = 1) {
    return awaitResult(
        [&] { return endLines().value(count - 1) == expected; },
        [&] {
            const QString end = endLines().value(count - 1);
            return end.isEmpty() ? QString()
                                 : QStringLiteral("the backup ended with \"%1\"; expected \"%2\"").arg(end, expected);
        },
        kBackupMs, expected);
}

QByteArray imageOf(int size, quint32 seed) {
    QByteArray image(size, '\0');
    for (char& c : image) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 23);
    }
    return image;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// The firmware backup of the device in the first row, started from the main window.
class BackupWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { log.reset(); }
    void init();
    void cleanup();
    void saveDialogProposesTheName();
    void backupOfTheFirstRow();
    void secondStartWhileOneRuns();
    void noChosenNameOpensNoFile();

private:
    sim::SimFirmwareBackup& addCamera(const QByteArray& image);
    void showCameras();

    QTemporaryDir config;
    QTemporaryDir files;
    std::unique_ptr<JobLog> log;
    std::vector<std::unique_ptr<sim::SimCamera>> cameras;
    std::vector<std::unique_ptr<sim::SimFirmwareBackup>> backups;
    std::unique_ptr<WindowDriver> driver;
};

void BackupWindowTest::initTestCase() {
    QVERIFY(config.isValid() && files.isValid());
    prepareWindowEnvironment(config);
    log.reset(new JobLog);
}

void BackupWindowTest::init() {
    JobLog::clear();
    driver.reset(new WindowDriver);
}

void BackupWindowTest::cleanup() {
    for (const auto& backup : backups) backup->release();
    const bool allOpened = driver->allExpectedOpened();
    driver.reset();  // waits for a backup still running
    backups.clear();
    cameras.clear();
    QVERIFY2(allOpened, "a dialog the case expected never opened");
}

sim::SimFirmwareBackup& BackupWindowTest::addCamera(const QByteArray& image) {
    cameras.push_back(std::make_unique<sim::SimCamera>(sim::cameraAddress(int(cameras.size()))));
    sim::SimFirmwareBackup::Options options;
    options.image.assign(image.begin(), image.end());
    options.chunkSize = kChunk;
    backups.push_back(std::make_unique<sim::SimFirmwareBackup>(*cameras.back(), options));
    if (!cameras.back()->start()) qFatal("camera did not start");
    return *backups.back();
}

void BackupWindowTest::showCameras() {
    QStringList ips;
    for (const auto& camera : cameras) ips << QString::fromStdString(camera->address());
    driver->showDevices(ips);
}

void BackupWindowTest::saveDialogProposesTheName() {
    QString caption, proposed;
    QStringList filters;
    driver->answerer().expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) proposed = edit->text();
        dialog->reject();
    });
    // Each dialog is answered inside its click.
    driver->click("backupButton");
    QCOMPARE(driver->answerer().answered(), 1);
    QCOMPARE(caption, QString("save Fireware"));
    QCOMPARE(proposed, QString("hi_3519"));
    QCOMPARE(filters, QStringList{"Fireware Files (*.bin)"});

    // A cancelled dialog keeps the name chosen before.
    const QString path = files.filePath("kept.bin");
    driver->choose("backupButton", path);
    QCOMPARE(driver->text("backup_file_name"), path);
    driver->answerer().expect(DialogAnswerer::cancel());
    driver->click("backupButton");
    QCOMPARE(driver->answerer().answered(), 3);
    QCOMPARE(driver->text("backup_file_name"), path);
}

void BackupWindowTest::backupOfTheFirstRow() {
    const QByteArray first = imageOf(10 * kChunk + 321, 1);
    sim::SimFirmwareBackup& firstCamera = addCamera(first);
    sim::SimFirmwareBackup& secondCamera = addCamera(imageOf(kChunk, 2));
    showCameras();
    const QString path = files.filePath("first row.bin");
    driver->choose("backupButton", path);
    QCOMPARE(driver->text("backup_file_name"), path);
    driver->click("backup_action");
    const QString ended = backupEnds(kFileEnd);
    QVERIFY2(ended.isEmpty(), qPrintable(ended));
    QCOMPARE(readFile(path), first);
    QCOMPARE(firstCamera.requests(), 11);
    QCOMPARE(secondCamera.requests(), 0);
    QVERIFY(driver->content()->isEnabled());  // a backup disables nothing
}

void BackupWindowTest::secondStartWhileOneRuns() {
    const QByteArray image = imageOf(8 * kChunk, 3);
    sim::SimFirmwareBackup& camera = addCamera(image);
    showCameras();
    const QString first = files.filePath("first.bin");
    const QString second = files.filePath("second.bin");
    driver->choose("backupButton", first);
    QCOMPARE(driver->text("backup_file_name"), first);
    camera.hold();  // the first backup waits for its first chunk until the second start has been tried
    driver->click("backup_action");
    const QString asked = awaitResult([&] { return camera.requests() > 0; },
                                      [] {
                                          const QString end = endLines().value(0);
                                          return end.isEmpty() ? QString() : "the backup ended with \"" + end + "\"";
                                      },
                                      kBackupMs, "the first request");
    QVERIFY2(asked.isEmpty(), qPrintable(asked));

    driver->choose("backupButton", second);
    QCOMPARE(driver->text("backup_file_name"), second);
    driver->click("backup_action");
    QCOMPARE(JobLog::count(kRefused), 1);
    QCOMPARE(camera.requests(), 1);
    camera.release();
    const QString ended = backupEnds(kFileEnd);
    QVERIFY2(ended.isEmpty(), qPrintable(ended));
    QCOMPARE(readFile(first), image);
    QVERIFY(!QFile::exists(second));
    QCOMPARE(camera.requests(), 8);

    // Once the first job's thread has ended, a start replaces it.
    QVERIFY2(QTest::qWaitFor([] { return RunningThreads::named({"BackupFireware"}) == 0; }, kBackupMs),
             "the backup's thread did not end after its last line");
    driver->click("backup_action");
    QCOMPARE(JobLog::count(kRefused), 1);
    const QString replaced = backupEnds(kFileEnd, 2);
    QVERIFY2(replaced.isEmpty(), qPrintable(replaced));
    QCOMPARE(readFile(second), image);
}

void BackupWindowTest::noChosenNameOpensNoFile() {
    addCamera(imageOf(kChunk, 4));
    showCameras();
    driver->click("backup_action");
    const QString ended = backupEnds("open file error");
    QVERIFY2(ended.isEmpty(), qPrintable(ended));
    QCOMPARE(backups[0]->requests(), 0);
}

SCOUTLINE_QTEST_NET_GUI_MAIN(BackupWindowTest)
#include "backup_window_test.moc"
