#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "JobLog.h"
#include "PasswordPrompt.h"
#include "QtGuiNetworkMain.h"
#include "RunningThreads.h"
#include "SecretLeaks.h"
#include "SimCamera.h"
#include "SimFirmwareFile.h"
#include "SimNetwork.h"
#include "SimUploadReceiver.h"
#include "TraceCapture.h"
#include "WindowDriver.h"

namespace {

constexpr int kBatchMs = 30000;
constexpr int kDownMs = 100;
constexpr int kNeverBackMs = 600000;
constexpr size_t kFirmwareBytes = 39936 + 500;

const QString kSuccessBox = QStringLiteral("information|Update success ");
const QString kRebootFailedBox = QStringLiteral("information|Update success but reboot failed ");
const QString kFailedBox = QStringLiteral("error|Update failed !!!");
const QString kNoSelectionBox = QStringLiteral("information|Please select one device ");

const QColor kGreen(75, 174, 79);
const QColor kRed(243, 66, 53);

const QStringList kJobThreads{"UpgradeThread", "ImportParams"};

// The closing debug lines of the jobs, one each: "index:<row>  update state:<result>".
int closedJobs() {
    static const QRegularExpression closing(QStringLiteral("^index:\\d+  update state:"));
    return JobLog::lines().filter(closing).size();
}

// The first box seen that is not among the expected ones, each of which may be seen once.
QString unexpectedBox(const QStringList& seen, QStringList expected) {
    for (const QString& box : seen)
        if (!expected.removeOne(box)) return box;
    return QString();
}

// "title|icon|buttons|default button|modality|parent" of a message box.
QString boxForm(QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (!box) return QStringLiteral("not a message box");
    const bool okDefault = box->defaultButton() && box->defaultButton() == box->button(QMessageBox::Ok);
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(box->windowTitle())
        .arg(box->icon())
        .arg(box->standardButtons())
        .arg(okDefault ? "ok" : "other")
        .arg(box->windowModality())
        .arg(box->parentWidget() ? "parent" : "none");
}

// A result box as the toolkit's information and critical boxes make it.
QString resultBoxForm(const char* title, QMessageBox::Icon icon) {
    return QStringLiteral("%1|%2|%3|ok|%4|none").arg(title).arg(icon).arg(QMessageBox::Ok).arg(Qt::ApplicationModal);
}

// Holds the camera's answer to the last chunk until the test releases it, at most kBatchMs: a test
// that never releases it then fails on its own checks instead of leaving the camera waiting.
struct HeldAnswer {
    std::promise<void> promise;
    std::shared_future<void> released = promise.get_future().share();
    std::atomic<bool> held{false};
    std::once_flag once;

    void hold() {
        held = true;
        released.wait_for(std::chrono::milliseconds(kBatchMs));
    }
    void release() {
        std::call_once(once, [this] { promise.set_value(); });
    }
};

int visibleMessageBoxes() {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        open += qobject_cast<QMessageBox*>(widget) && widget->isVisible();
    return open;
}

}  // namespace

// Batch upgrade and import from the main window against simulated cameras.
class BatchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { log.reset(); }
    void init();
    void cleanup();
    void startShowsOnlyWithAFirmwareFile();
    void upgradeWithOneFailure();
    void upgradeWithoutReboot();
    void resultsWaitForTheOpenBox();
    void otherResultStateOnlyEndsTheJob_data();
    void otherResultStateOnlyEndsTheJob();
    void importSendsTheCollapsedText();
    void noCheckedRow_data();
    void noCheckedRow();
    void unreadableParameterFile();
    void languageSwitchKeepsTheChosenPaths();
    void refusedPasswordIsAskedForAgain_data();
    void refusedPasswordIsAskedForAgain();
    void streamAddress_data();
    void streamAddress();
    void bitTexts();

private:
    sim::SimCamera& addCamera(const std::string& password = "pw1234");
    sim::SimUploadReceiver& addUpload(sim::SimCamera& camera, int downMs);
    QStringList cameraIps() const;
    QString writeFile(const QString& name, const QByteArray& bytes);
    QString resultsShown(const QStringList& expected);
    bool jobsEnded(int jobs) const;

    QTemporaryDir config;
    QTemporaryDir files;
    std::unique_ptr<JobLog> log;
    std::unique_ptr<sim::SimFirmwareFile> firmware;
    std::vector<std::unique_ptr<sim::SimCamera>> cameras;
    std::vector<std::unique_ptr<sim::SimUploadReceiver>> uploads;
    std::unique_ptr<WindowDriver> driver;
    std::unique_ptr<RunningThreads> threads;  // those of the case
    // Written by box handlers, which a case that returns early may leave queued.
    QList<bool> enabledWhileBoxOpen;
    QStringList forms;
};

void BatchWindowTest::initTestCase() {
    QVERIFY(config.isValid() && files.isValid());
    prepareWindowEnvironment(config);
    log.reset(new JobLog);
    firmware.reset(new sim::SimFirmwareFile(kFirmwareBytes));
    QVERIFY(firmware->ok());
}

void BatchWindowTest::init() {
    JobLog::clear();
    enabledWhileBoxOpen.clear();
    forms.clear();
    threads.reset(new RunningThreads);
    driver.reset(new WindowDriver);
}

// A case waits for the end of its batch; one that returned early may leave jobs running. Nothing here
// runs an event loop before the window and its answerer are gone, so no handler a case queued runs
// after it; the jobs then end against cameras that are gone.
void BatchWindowTest::cleanup() {
    const bool ended = driver->content()->isEnabled();
    const bool allOpened = driver->allExpectedOpened();
    driver.reset();
    uploads.clear();
    cameras.clear();
    qputenv("SCOUTLINE_DEVICE_PASSWORD", testAccount().password.toLocal8Bit());
    QStringList left;
    const bool jobsGone = QTest::qWaitFor(
        [this, &left] {
            left = threads->started();
            return left.isEmpty();
        },
        kBatchMs);
    // The jobs' deletion, queued when their threads finished.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(jobsGone, qPrintable("threads still running: " + left.join(", ")));
    QVERIFY2(ended, "the batch had not ended: the window was still disabled");
    QVERIFY2(allOpened, "a dialog the case expected never opened");
}

bool BatchWindowTest::jobsEnded(int jobs) const {
    return closedJobs() >= jobs && RunningThreads::named(kJobThreads) == 0;
}

// Waits for the boxes of the batch's results, in any order, one per job, then for the window enabled
// again. Ends at the first box not among them, and when every job has ended while a box is missing or
// the window is still disabled: twice in a row, so that a result queued before its job ended is in.
QString BatchWindowTest::resultsShown(const QStringList& expected) {
    DialogAnswerer& answerer = driver->answerer();
    int endedPolls = 0;
    const auto done = [&] {
        // No expected box is missing.
        return unexpectedBox(expected, answerer.boxes()).isEmpty() && driver->content()->isEnabled();
    };
    const auto wrong = [&]() -> QString {
        const QString box = unexpectedBox(answerer.boxes(), expected);
        if (!box.isEmpty()) return QStringLiteral("box \"%1\" came; expected: %2").arg(box, expected.join(", "));
        endedPolls = jobsEnded(expected.size()) ? endedPolls + 1 : 0;
        if (endedPolls < 2) return QString();
        return QStringLiteral("every job has ended with the boxes [%1], window %2; expected: %3")
            .arg(answerer.boxes().join(", "), driver->content()->isEnabled() ? "enabled" : "disabled",
                 expected.join(", "));
    };
    return awaitResult(done, wrong, kBatchMs, "the end of the batch");
}

sim::SimCamera& BatchWindowTest::addCamera(const std::string& password) {
    cameras.push_back(std::make_unique<sim::SimCamera>(sim::cameraAddress(int(cameras.size()))));
    cameras.back()->setAccount("admin", password);
    return *cameras.back();
}

sim::SimUploadReceiver& BatchWindowTest::addUpload(sim::SimCamera& camera, int downMs) {
    uploads.push_back(std::make_unique<sim::SimUploadReceiver>(camera));
    uploads.back()->setRebootAfterUpload(downMs);
    return *uploads.back();
}

QStringList BatchWindowTest::cameraIps() const {
    QStringList ips;
    for (const auto& camera : cameras) ips << QString::fromStdString(camera->address());
    return ips;
}

QString BatchWindowTest::writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void BatchWindowTest::startShowsOnlyWithAFirmwareFile() {
    QWidget* start = driver->child("update_action");
    QVERIFY(!start->isVisible());
    const QString path = QString::fromStdString(firmware->path());
    // Each dialog is answered inside its click.
    driver->choose("updateButton", path);
    QVERIFY(start->isVisible());
    QCOMPARE(driver->text("update_file_name"), path);

    driver->answerer().expect(DialogAnswerer::cancel());
    driver->click("updateButton");
    QVERIFY(!start->isVisible());
    QCOMPARE(driver->text("update_file_name"), QString());
}

void BatchWindowTest::upgradeWithOneFailure() {
    addUpload(addCamera(), kDownMs);
    addUpload(addCamera("other"), kDownMs);  // refuses the login
    addUpload(addCamera(), kDownMs);
    sim::SimCamera& unchecked = addCamera();
    for (auto& camera : cameras) QVERIFY(camera->start());
    driver->showDevices(cameraIps());
    for (int row : {0, 1, 2}) driver->clickCheck(row);

    driver->choose("updateButton", QString::fromStdString(firmware->path()));
    for (int i = 0; i < 3; ++i) {
        driver->answerer().expect([this](QWidget* box) {
            enabledWhileBoxOpen << driver->content()->isEnabled();
            forms << boxForm(box);
            DialogAnswerer::clickButton(box, QMessageBox::Ok);
        });
    }
    driver->click("update_action");
    QVERIFY(!driver->content()->isEnabled());
    QVERIFY(driver->child("upgrateAlert")->isVisible());
    QCOMPARE(driver->text("upgrateDevicesNum"), QString("3"));

    const QString results = resultsShown({kSuccessBox, kFailedBox, kSuccessBox});
    QVERIFY2(results.isEmpty(), qPrintable(results));
    QCOMPARE(enabledWhileBoxOpen, QList<bool>({false, false, false}));
    QCOMPARE(forms.count(resultBoxForm("information", QMessageBox::Information)), 2);
    QCOMPARE(forms.count(resultBoxForm("error", QMessageBox::Critical)), 1);
    QCOMPARE(driver->text("successNum"), QString("2"));
    QCOMPARE(driver->text("failNum"), QString("1"));
    QVERIFY(!driver->child("upgrateAlert")->isVisible());

    const QList<int> states{RowSuccess, RowFailed, RowSuccess, RowNone};
    for (int row = 0; row < states.size(); ++row) QCOMPARE(driver->model()->deviceList.at(row).state, states[row]);
    QCOMPARE(driver->colourOnScreen(0), kGreen);
    QCOMPARE(driver->colourOnScreen(1), kRed);
    QCOMPARE(driver->colourOnScreen(2), kGreen);
    QVERIFY(driver->colourOnScreen(3) != kGreen && driver->colourOnScreen(3) != kRed);
    QCOMPARE(uploads[0]->snapshot().file, firmware->bytes());
    QCOMPARE(uploads[1]->snapshot().uploadsStarted, 0);
    QCOMPARE(uploads[2]->snapshot().file, firmware->bytes());
    QCOMPARE(unchecked.snapshot().connectionsAccepted, 0);
    // The rows in ascending order, each written to the debug log before its job starts.
    const QStringList lines = JobLog::lines();
    QVERIFY(lines.indexOf("0") >= 0 && lines.indexOf("0") < lines.indexOf("1") &&
            lines.indexOf("1") < lines.indexOf("2"));
}

void BatchWindowTest::upgradeWithoutReboot() {
    addUpload(addCamera(), kNeverBackMs);
    QVERIFY(cameras[0]->start());
    driver->showDevices(cameraIps());
    driver->checkAll();
    driver->choose("updateButton", QString::fromStdString(firmware->path()));
    driver->click("update_action");
    const QString results = resultsShown({kRebootFailedBox});
    QVERIFY2(results.isEmpty(), qPrintable(results));
    QCOMPARE(driver->model()->deviceList.at(0).state, int(RowSuccess));
    QCOMPARE(driver->colourOnScreen(0), kGreen);
    QCOMPARE(driver->text("successNum"), QString("1"));
    QCOMPARE(driver->text("failNum"), QString("0"));
}

// Boxes stack: each result is counted when its own box is closed, and the window waits for the last.
void BatchWindowTest::resultsWaitForTheOpenBox() {
    for (int i = 0; i < 3; ++i) addUpload(addCamera(i == 0 ? "other" : "pw1234"), kDownMs);
    for (auto& camera : cameras) QVERIFY(camera->start());
    driver->showDevices(cameraIps());
    driver->checkAll();
    driver->choose("updateButton", QString::fromStdString(firmware->path()));
    QVERIFY(driver->child("update_action")->isVisible());

    // The timer goes with the function: what it writes lives as long.
    driver->answerer().setPaused(true);
    QStringList countersWhileOpen;
    bool enabledWhileOpen = true;
    QString notStacked;
    int endedTicks = 0;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        const int open = visibleMessageBoxes();
        // Twice in a row, so that a result queued before its job ended has had its box opened.
        endedTicks = jobsEnded(3) ? endedTicks + 1 : 0;
        if (open < 3 && endedTicks < 2) return;
        watcher.stop();
        if (open < 3) notStacked = QStringLiteral("every job has ended with %1 boxes open").arg(open);
        countersWhileOpen << driver->text("successNum") << driver->text("failNum");
        enabledWhileOpen = driver->content()->isEnabled();
        driver->answerer().setPaused(false);
    });
    watcher.start(5);
    driver->click("update_action");
    const QString results = resultsShown({kFailedBox, kSuccessBox, kSuccessBox});
    QVERIFY2(notStacked.isEmpty(), qPrintable(notStacked));
    QVERIFY2(results.isEmpty(), qPrintable(results));
    QCOMPARE(countersWhileOpen, QStringList({"0", "0"}));
    QVERIFY(!enabledWhileOpen);
    QCOMPARE(driver->text("successNum"), QString("2"));
    QCOMPARE(driver->text("failNum"), QString("1"));
}

void BatchWindowTest::otherResultStateOnlyEndsTheJob_data() {
    QTest::addColumn<int>("state");
    QTest::newRow("0") << 0;
    QTest::newRow("3") << 3;
    QTest::newRow("-2") << -2;
}

// While the only job of the batch holds its last chunk, a result with another state arrives as a
// job's would, queued from its thread: the batch ends, nothing else changes.
void BatchWindowTest::otherResultStateOnlyEndsTheJob() {
    QFETCH(int, state);
    sim::SimUploadReceiver& upload = addUpload(addCamera(), kDownMs);
    const auto gate = std::make_shared<HeldAnswer>();
    upload.setBeforeLastAnswer([gate] { gate->hold(); });
    const struct ReleaseOnExit {
        std::shared_ptr<HeldAnswer> gate;
        ~ReleaseOnExit() { gate->release(); }
    } releaseOnExit{gate};
    QVERIFY(cameras[0]->start());
    driver->showDevices(cameraIps());
    driver->checkAll();
    driver->choose("updateButton", QString::fromStdString(firmware->path()));
    QVERIFY(driver->child("update_action")->isVisible());
    driver->click("update_action");
    const QString held =
        awaitResult([&] { return gate->held.load(); },
                    [this]() -> QString {
                        if (!driver->answerer().boxes().isEmpty())
                            return "box before the last chunk: " + driver->answerer().boxes().first();
                        return closedJobs() > 0 ? QStringLiteral("the job ended before the last chunk") : QString();
                    },
                    kBatchMs, "the last chunk");
    QVERIFY2(held.isEmpty(), qPrintable(held));
    QVERIFY(!driver->content()->isEnabled());

    Scoutline* window = &driver->window();
    std::thread([window, state] {
        QMetaObject::invokeMethod(window, "FinishUpload", Qt::QueuedConnection, Q_ARG(int, 0), Q_ARG(int, state));
    }).join();
    QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
    QVERIFY2(driver->content()->isEnabled(), "the result with another state did not end the batch");
    QVERIFY(!driver->child("upgrateAlert")->isVisible());
    QCOMPARE(driver->answerer().boxes(), QStringList());
    QCOMPARE(driver->model()->deviceList.at(0).state, int(RowNone));
    QVERIFY(driver->colourOnScreen(0) != kGreen && driver->colourOnScreen(0) != kRed);
    QCOMPARE(driver->text("successNum"), QString("0"));
    QCOMPARE(driver->text("failNum"), QString("0"));
    // The job itself still ends with its own result.
    gate->release();
    const QString results = resultsShown({kSuccessBox});
    QVERIFY2(results.isEmpty(), qPrintable(results));
}

void BatchWindowTest::importSendsTheCollapsedText() {
    for (int i = 0; i < 3; ++i) QVERIFY(addCamera().start());
    cameras[1]->setStatus(0x75, 0);  // refuses the text
    driver->showDevices(cameraIps());
    driver->checkAll();
    const QString path = writeFile("params.txt", "\n\t  video.fps = 25\r\n\n  image.mirror=1\t\tosd=on  \n\n");
    driver->choose("importButton", path);
    const QString results = resultsShown({kSuccessBox, kFailedBox, kSuccessBox});
    QVERIFY2(results.isEmpty(), qPrintable(results));
    for (int i : {0, 2})
        QCOMPARE(cameras[i]->snapshot().importedText, std::string("video.fps = 25 image.mirror=1 osd=on"));
    QCOMPARE(driver->model()->deviceList.at(1).state, int(RowFailed));
    QCOMPARE(driver->text("successNum"), QString("2"));
    QCOMPARE(driver->text("failNum"), QString("1"));
}

void BatchWindowTest::noCheckedRow_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("readable");
    QTest::newRow("upgrade") << "update_action" << true;
    QTest::newRow("import") << "importButton" << true;
    QTest::newRow("import of a file that cannot be read") << "importButton" << false;
}

void BatchWindowTest::noCheckedRow() {
    QFETCH(QString, button);
    QFETCH(bool, readable);
    QVERIFY(addCamera().start());
    driver->showDevices(cameraIps());
    const bool upgrade = button == "update_action";
    if (upgrade) {
        driver->choose("updateButton", QString::fromStdString(firmware->path()));
        QVERIFY(driver->child("update_action")->isVisible());
        driver->click("update_action");
    } else {
        const QString path = readable ? writeFile("p.txt", "a=1") : files.filePath("missing.txt");
        // A missing file is typed into the name field, as the dialog lets a user do.
        driver->answerer().expect([path](QWidget* dialog) {
            if (auto* fileDialog = qobject_cast<QFileDialog*>(dialog)) fileDialog->setFileMode(QFileDialog::AnyFile);
            DialogAnswerer::chooseFile(path)(dialog);
        });
        driver->click("importButton");
    }
    // The box is shown and closed inside the click.
    QCOMPARE(driver->answerer().boxes(), QStringList{kNoSelectionBox});
    QVERIFY(driver->content()->isEnabled());
    QVERIFY(!driver->child("upgrateAlert")->isVisible());
    QCOMPARE(JobLog::count("empty column"), upgrade ? 1 : 0);
    QTest::qWait(100);
    QCOMPARE(cameras[0]->snapshot().connectionsAccepted, 0);
}

void BatchWindowTest::unreadableParameterFile() {
    QVERIFY(addCamera().start());
    driver->showDevices(cameraIps());
    driver->checkAll();
    const QString path = writeFile("gone.txt", "a=1");
    // The file goes away between the choice and the reading.
    driver->answerer().expect([path](QWidget* dialog) {
        DialogAnswerer::chooseFile(path)(dialog);
        QFile::remove(path);
    });
    driver->click("importButton");
    QCOMPARE(driver->answerer().boxes(), QStringList{"error|open file error"});
    QVERIFY(driver->content()->isEnabled());
    QVERIFY(!driver->child("upgrateAlert")->isVisible());
    QTest::qWait(100);
    QCOMPARE(cameras[0]->snapshot().connectionsAccepted, 0);
}

void BatchWindowTest::languageSwitchKeepsTheChosenPaths() {
    sim::SimUploadReceiver& upload = addUpload(addCamera(), kDownMs);
    QVERIFY(cameras[0]->start());
    driver->showDevices(cameraIps());
    driver->checkAll();
    const QString path = QString::fromStdString(firmware->path());
    const QString backupPath = files.filePath("fw backup.bin");
    driver->choose("updateButton", path);
    driver->choose("backupButton", backupPath);
    QCOMPARE(driver->text("backup_file_name"), backupPath);

    driver->click("zhBtn");
    QCOMPARE(driver->text("update_file_name"), path);
    QCOMPARE(driver->text("backup_file_name"), backupPath);
    QVERIFY(driver->child("update_action")->isVisible());
    driver->click("enBtn");
    QCOMPARE(driver->text("update_file_name"), path);

    driver->click("update_action");
    const QString results = resultsShown({kSuccessBox});
    QVERIFY2(results.isEmpty(), qPrintable(results));
    QCOMPARE(upload.snapshot().file, firmware->bytes());
}

void BatchWindowTest::refusedPasswordIsAskedForAgain_data() {
    QTest::addColumn<bool>("upgrade");  // else an import
    QTest::newRow("upgrade") << true;
    QTest::newRow("import") << false;
}

// Typed with keys: a wrong password fails the batch as before, and the next start asks again.
void BatchWindowTest::refusedPasswordIsAskedForAgain() {
    QFETCH(bool, upgrade);
    qunsetenv("SCOUTLINE_DEVICE_PASSWORD");
    const TraceCapture trace;
    sim::SimCamera& camera = addCamera();
    sim::SimUploadReceiver& upload = addUpload(camera, kDownMs);
    QVERIFY(camera.start());
    driver->showDevices(cameraIps());
    driver->checkAll();
    const QString params = writeFile("params.txt", "a=1");
    if (upgrade) {
        driver->choose("updateButton", QString::fromStdString(firmware->path()));
        QVERIFY(driver->child("update_action")->isVisible());
    }
    const auto connections = [&camera] { return camera.snapshot().connectionsAccepted; };
    // The prompt is answered inside the click.
    auto start = [&](PasswordPrompt* prompt, const QString& password) {
        if (!upgrade) driver->answerer().expect(DialogAnswerer::chooseFile(params));
        driver->answerer().expect(PasswordPrompt::answer(prompt, password, connections));
        driver->click(upgrade ? "update_action" : "importButton");
    };

    PasswordPrompt wrong;
    start(&wrong, "wrong1");
    QCOMPARE(wrong.className, QString("PasswordDialog"));
    const QString refused = resultsShown({kFailedBox});
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QVERIFY(!wrong.refusedShown);
    QCOMPARE(driver->model()->deviceList.at(0).state, int(RowFailed));
    QCOMPARE(driver->colourOnScreen(0), kRed);
    QCOMPARE(driver->text("failNum"), QString("1"));
    QCOMPARE(camera.snapshot().connectionsAccepted, 1);

    PasswordPrompt right;
    start(&right, "pw1234");
    QCOMPARE(right.className, QString("PasswordDialog"));
    const QString accepted = resultsShown({kFailedBox, kSuccessBox});
    QVERIFY2(accepted.isEmpty(), qPrintable(accepted));
    QVERIFY(right.refusedShown);
    QCOMPARE(right.refusedText, QString("The camera refused the last password."));
    QCOMPARE(right.probedBefore, 1);                                               // asked before any new connection
    QCOMPARE(driver->answerer().boxes(), QStringList({kFailedBox, kSuccessBox}));  // in this order
    QCOMPARE(driver->model()->deviceList.at(0).state, int(RowSuccess));
    QCOMPARE(driver->text("successNum"), QString("1"));
    QCOMPARE(driver->text("failNum"), QString("0"));
    if (upgrade) QCOMPARE(upload.snapshot().file, firmware->bytes());
    if (!upgrade) QCOMPARE(camera.snapshot().importedText, std::string("a=1"));

    // The window is closed, so that its settings are written.
    driver.reset(new WindowDriver);
    QVERIFY(!JobLog::lines().isEmpty());
    QVERIFY(!trace.lines().empty());
    for (const char* secret : {"pw1234", "wrong1"}) {
        QCOMPARE(filesHolding(config.path(), secret), QStringList());
        QCOMPARE(linesHolding(JobLog::lines(), secret), QStringList());
        QCOMPARE(linesHolding(trace.lines(), secret), QStringList());
    }
}

void BatchWindowTest::streamAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");
    // The form itself is tested with the core library; these rows give each of its answers.
    QTest::newRow("address and port") << "rtmp://127.0.0.9:1935/live" << true << "";
    QTest::newRow("host name") << "rtmp://live.example.org/app" << true << "";
    QTest::newRow("port too high") << "rtmp://127.0.0.9:65536/live" << false << "ip port error";
    QTest::newRow("octet too high") << "rtmp://256.1.1.1/live" << false << "address error";
    QTest::newRow("no scheme") << "http://127.0.0.9/live" << false << "address error";
}

void BatchWindowTest::streamAddress() {
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QFETCH(QString, error);
    QString message;
    QCOMPARE(Scoutline::checkStreamAddress(address, &message), valid);
    QCOMPARE(message, error);
}

// The digit rules themselves are tested with the core library; these are the window's names for them.
void BatchWindowTest::bitTexts() {
    Scoutline& window = driver->window();
    QCOMPARE(window.bitsToHexDigit("1010"), QString("a"));
    QCOMPARE(window.bitsToHexPair("11110001"), QString("f1"));
    QCOMPARE(Scoutline::decimalToBits("16"), QString("00010000"));
}

SCOUTLINE_QTEST_NET_GUI_MAIN(BatchWindowTest)
#include "batch_window_test.moc"
