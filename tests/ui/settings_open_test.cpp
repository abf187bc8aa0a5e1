// Opening a camera's settings from the main window's table, after a real search of simulated cameras.
#include <camwire/ProtocolRecords.h>

#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "JobLog.h"
#include "MemoryKeyring.h"
#include "PasswordPrompt.h"
#include "QtGuiNetworkMain.h"
#include "SecretLeaks.h"
#include "SimSearchCamera.h"
#include "TraceCapture.h"
#include "WindowDriver.h"

namespace {

const QStringList kConnectFailedBox{"error|Failed to connect to camera"};
const QString kRefusedLine = QStringLiteral("The camera refused the last password.");

// The fields of an opened settings dialog, read before it is closed.
struct Seen {
    QString className;
    QString mask, gateway, dns, mac, name;
};

// Reads the settings dialog and closes it with its own button; another dialog is rejected.
DialogAnswerer::Handler readAndClose(Seen* seen) {
    return [seen](QWidget* widget) {
        seen->className = widget->metaObject()->className();
        auto text = [widget](const char* name) {
            auto* edit = widget->findChild<QLineEdit*>(name);
            return edit ? edit->text() : QString();
        };
        seen->mask = text("SubnetMask");
        seen->gateway = text("Gateway");
        seen->dns = text("DNS");
        seen->mac = text("PhysicalAddress");
        seen->name = text("DeviceName");
        if (auto* close = widget->findChild<QPushButton*>("Close")) {
            QTest::mouseClick(close, Qt::LeftButton);
        } else if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            dialog->reject();
        }
    };
}

// Types the password when the prompt asks for it; anything else gets its default answer.
DialogAnswerer::Handler typeIfAsked(const QString& password) {
    return [password](QWidget* widget) {
        if (qstrcmp(widget->metaObject()->className(), "PasswordDialog") == 0) {
            DialogAnswerer::typeAndEnter(password)(widget);
        } else {
            DialogAnswerer::answerAsDefault(widget);
        }
    };
}

}  // namespace

// One window and its search serve the cases in turn. Each case starts with no password known for the
// run, the last one refused by a camera, and no keyring; a case that leaves the window in a state no
// click can undo (a keyring entry read or refused) has it closed, and the next case opens another.
class SettingsOpenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void cancelledPasswordOpensNothing();
    void opensWithTheCameraValues();
    void brokenLoginKeepsThePassword_data();
    void brokenLoginKeepsThePassword();
    void eachOpeningIsANewSession();
    void refusedLoginShowsError();
    void refusedPasswordIsAskedForAgain();
    void keyringRefusingTheWriteKeepsThePasswordForTheRun();
    void secondClickDuringTheLookupDoesNothing();
    void refusedKeyringPasswordIsNotReadAgain();
    void noPasswordWasWrittenOrLogged();

private:
    // A new window, searched: both cameras listed.
    void openWindow();
    // Presses the gear button of the row that lists the address.
    void clickGear(const std::string& address);
    // A gear click on the camera, typing its password when asked; the answerer that saw it.
    DialogAnswerer& clickGearTypingIfAsked(const sim::SimSearchCamera& camera);
    // A gear click on the refusing camera, typing a password when asked: none is known afterwards.
    void forgetThePassword();
    // A gear click on the accepting camera, typing its password: the password of the run is known.
    void knowThePassword();

    QTemporaryDir m_config;
    std::unique_ptr<JobLog> m_log;
    std::unique_ptr<TraceCapture> m_trace;
    MemoryKeyring m_keyring;
    std::unique_ptr<sim::SimSearchCamera> m_accepting;
    std::unique_ptr<sim::SimSearchCamera> m_refusing;
    std::unique_ptr<WindowDriver> m_driver;
    bool m_windowSpent = false;  // closed in cleanup
};

void SettingsOpenTest::initTestCase() {
    // No user setting, keyring or password of this machine is read.
    prepareWindowEnvironment(m_config);
    qunsetenv("SCOUTLINE_DEVICE_PASSWORD");
    // Every debug line of the program and every trace line of the library is kept, for the last test.
    QLoggingCategory::setFilterRules("qt.*.debug=false");
    m_log.reset(new JobLog);
    m_trace.reset(new TraceCapture);

    m_accepting.reset(new sim::SimSearchCamera(sim::cameraAddress(0), "Gate", "IPC"));
    m_refusing.reset(new sim::SimSearchCamera(sim::cameraAddress(1), "Yard", "IPC"));
    m_refusing->camera.setRefuseLogin(true);
    sim::Bytes record(47);
    const uint8_t values[] = {127, 0, 0, 2, 255, 255, 255, 0, 127, 0, 0, 1, 8, 8, 4, 4};
    std::copy(std::begin(values), std::end(values), record.begin());
    const char mac[] = "3c:11:22:33:44:55";
    std::copy(mac, mac + 17, record.begin() + 20);
    m_accepting->camera.setNetworkRecord(record);
    QVERIFY(m_accepting->start());
    QVERIFY(m_refusing->start());
}

void SettingsOpenTest::cleanupTestCase() {
    m_driver.reset();
    m_refusing.reset();
    m_accepting.reset();
    m_trace.reset();
    m_log.reset();
}

void SettingsOpenTest::init() {
    m_accepting->camera.setAccount("admin", "pw1234");
    m_accepting->camera.setFaults(sim::SimFaults());
    m_keyring = MemoryKeyring();
    m_keyring.up = false;
    if (!m_driver) openWindow();
    if (QTest::currentTestFailed()) return;
    forgetThePassword();
}

void SettingsOpenTest::cleanup() {
    const bool allOpened = !m_driver || m_driver->allExpectedOpened();
    m_keyring.duringRead = nullptr;
    // After a failure the window's state is unknown: the next case gets a new one.
    if (m_windowSpent || !allOpened || QTest::currentTestFailed()) m_driver.reset();
    m_windowSpent = false;
    QVERIFY2(allOpened, "a dialog the case expected never opened");
}

void SettingsOpenTest::openWindow() {
    m_driver.reset(new WindowDriver);
    m_driver->window().setKeyring(&m_keyring);
    QVERIFY(m_driver->exposed());
    QVERIFY2(m_driver->search(), "the search did not end");
    QCOMPARE(m_driver->model()->rowCount(), 2);
}

void SettingsOpenTest::clickGear(const std::string& address) {
    const int row = m_driver->rowOf(QString::fromStdString(address));
    QVERIFY2(row >= 0, "no row lists the camera");
    m_driver->clickGear(row);
}

DialogAnswerer& SettingsOpenTest::clickGearTypingIfAsked(const sim::SimSearchCamera& camera) {
    DialogAnswerer& answerer = m_driver->newAnswerer();
    answerer.expect(typeIfAsked("pw1234"));
    clickGear(camera.camera.address());
    return answerer;
}

void SettingsOpenTest::forgetThePassword() {
    const DialogAnswerer& answerer = clickGearTypingIfAsked(*m_refusing);
    QVERIFY2(answerer.answered() > 0, "the gear click opened nothing");
    QCOMPARE(answerer.boxes(), kConnectFailedBox);
    QTRY_COMPARE(m_refusing->camera.snapshot().openLinks, 0);
}

void SettingsOpenTest::knowThePassword() {
    const DialogAnswerer& answerer = clickGearTypingIfAsked(*m_accepting);
    QVERIFY2(answerer.answered() > 0, "the gear click opened nothing");
    QCOMPARE(answerer.seen().value(answerer.answered() - 1), QString("DeviceInfo"));
    QTRY_COMPARE(m_accepting->camera.snapshot().openLinks, 0);
}

void SettingsOpenTest::cancelledPasswordOpensNothing() {
    const int connections = m_accepting->camera.snapshot().connectionsAccepted;
    DialogAnswerer& answerer = m_driver->newAnswerer();
    answerer.expect(DialogAnswerer::cancel());
    clickGear(m_accepting->camera.address());
    // The click returns when its flow has ended: a dialog or box it opened has been answered by now.
    QCOMPARE(answerer.seen(), QStringList{"PasswordDialog"});
    QCOMPARE(m_accepting->camera.snapshot().connectionsAccepted, connections);
}

void SettingsOpenTest::opensWithTheCameraValues() {
    DialogAnswerer& answerer = m_driver->newAnswerer();
    answerer.expect(DialogAnswerer::typeAndEnter("pw1234"));
    Seen seen;
    answerer.expect(readAndClose(&seen));
    clickGear(m_accepting->camera.address());
    QCOMPARE(seen.className, QString("DeviceInfo"));
    // The device text's blanks never show: these are the camera's own values.
    QCOMPARE(seen.mask, QString("255.255.255.0"));
    QCOMPARE(seen.gateway, QString("127.0.0.1"));
    QCOMPARE(seen.dns, QString("8.8.4.4"));
    QCOMPARE(seen.mac, QString("3c:11:22:33:44:55"));
    QCOMPARE(seen.name, QString("Gate"));
    QTRY_COMPARE(m_accepting->camera.snapshot().openLinks, 0);
}

void SettingsOpenTest::brokenLoginKeepsThePassword_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("close");  // else an answer with another command byte
    QTest::newRow("closed at the challenge") << int(CmdLoginChallenge) << true;
    QTest::newRow("closed at the digest") << int(CmdLoginDigest) << true;
    QTest::newRow("other command answers the digest") << int(CmdLoginDigest) << false;
}

// A camera that cannot be reached through the login refused nothing: the next gear asks nothing.
void SettingsOpenTest::brokenLoginKeepsThePassword() {
    QFETCH(int, command);
    QFETCH(bool, close);
    knowThePassword();
    sim::SimCamera& camera = m_accepting->camera;
    sim::SimFaults faults;
    faults.command = command;
    faults.close = close;
    faults.wrongCommand = !close;
    camera.setFaults(faults);
    {
        DialogAnswerer& answerer = m_driver->newAnswerer();
        clickGear(camera.address());
        QCOMPARE(answerer.boxes(), kConnectFailedBox);
        QCOMPARE(answerer.answered(), 1);
    }
    camera.setFaults(sim::SimFaults());
    DialogAnswerer& answerer = m_driver->newAnswerer();
    Seen seen;
    answerer.expect(readAndClose(&seen));
    clickGear(camera.address());
    QCOMPARE(seen.className, QString("DeviceInfo"));
    QCOMPARE(answerer.answered(), 1);
    QTRY_COMPARE(camera.snapshot().openLinks, 0);
}

void SettingsOpenTest::eachOpeningIsANewSession() {
    knowThePassword();
    sim::SimCamera& camera = m_accepting->camera;
    const auto before = camera.snapshot();
    const int connections = before.connectionsAccepted;
    const int logins = before.logins;
    const int reads = before.countReceived(CmdGetNetworkParams);
    for (int opening = 1; opening <= 2; ++opening) {
        DialogAnswerer& answerer = m_driver->newAnswerer();
        Seen seen;
        answerer.expect(readAndClose(&seen));
        clickGear(camera.address());
        QCOMPARE(seen.className, QString("DeviceInfo"));
        QTRY_COMPARE(camera.snapshot().openLinks, 0);  // closed before the next one opens
        const auto after = camera.snapshot();
        QCOMPARE(after.connectionsAccepted, connections + opening);
        QCOMPARE(after.logins, logins + opening);
        QCOMPARE(after.countReceived(CmdGetNetworkParams), reads + opening);
    }
}

void SettingsOpenTest::refusedLoginShowsError() {
    knowThePassword();
    sim::SimCamera& camera = m_refusing->camera;
    const int connections = camera.snapshot().connectionsAccepted;
    DialogAnswerer& answerer = m_driver->newAnswerer();
    clickGear(camera.address());
    QCOMPARE(answerer.boxes(), QStringList{"error|Failed to connect to camera"});
    QCOMPARE(answerer.answered(), 1);  // the box only, no dialog
    QCOMPARE(camera.snapshot().connectionsAccepted, connections + 1);
    QTRY_COMPARE(camera.snapshot().openLinks, 0);
    QCOMPARE(camera.snapshot().countReceived(CmdGetNetworkParams), 0);
}

// Typed with keys: a wrong password, its box, the gear again, the right one. The case starts after a
// refusal, so the first prompt says so too.
void SettingsOpenTest::refusedPasswordIsAskedForAgain() {
    sim::SimCamera& camera = m_accepting->camera;
    const int connections = camera.snapshot().connectionsAccepted;
    const int logins = camera.snapshot().logins;
    const auto connectionsNow = [&camera] { return camera.snapshot().connectionsAccepted; };
    DialogAnswerer& answerer = m_driver->newAnswerer();
    PasswordPrompt wrong;
    answerer.expect(PasswordPrompt::answer(&wrong, "wrong1", connectionsNow));
    clickGear(camera.address());
    QCOMPARE(wrong.className, QString("PasswordDialog"));
    QVERIFY(wrong.refusedShown);  // the refusing camera refused the last one
    QCOMPARE(wrong.probedBefore, connections);
    QCOMPARE(answerer.boxes(), kConnectFailedBox);
    const auto refused = camera.snapshot();
    QCOMPARE(refused.connectionsAccepted, connections + 1);
    QCOMPARE(refused.logins, logins);

    PasswordPrompt right;
    Seen seen;
    answerer.expect(PasswordPrompt::answer(&right, "pw1234", connectionsNow));
    answerer.expect(readAndClose(&seen));
    clickGear(camera.address());
    QCOMPARE(right.className, QString("PasswordDialog"));
    QVERIFY(right.refusedShown);
    QCOMPARE(right.refusedText, kRefusedLine);
    QCOMPARE(right.probedBefore, connections + 1);  // asked before any new connection
    QCOMPARE(seen.className, QString("DeviceInfo"));
    QCOMPARE(answerer.answered(), 4);  // prompt, box, prompt, settings
    QCOMPARE(camera.snapshot().logins, logins + 1);
    QTRY_COMPARE(camera.snapshot().openLinks, 0);
}

// Typed with keys, "remember" ticked: the keyring refuses the write. OK still closes the dialog accepted
// with the keyring's reason on its reason line, and the password serves the run.
void SettingsOpenTest::keyringRefusingTheWriteKeepsThePasswordForTheRun() {
    const QString refusal = QStringLiteral("The secret store is locked.");
    m_keyring.up = true;
    m_keyring.writeRefusal = refusal;
    sim::SimCamera& camera = m_accepting->camera;
    DialogAnswerer& answerer = m_driver->newAnswerer();
    PasswordPrompt prompt;
    Seen seen;
    answerer.expect(PasswordPrompt::answerAndRead(&prompt, "pw1234", true));
    answerer.expect(readAndClose(&seen));
    clickGear(camera.address());
    QCOMPARE(prompt.className, QString("PasswordDialog"));
    QVERIFY(!prompt.stayedOpen);
    QCOMPARE(prompt.reasonShown, refusal);
    QCOMPARE(seen.className, QString("DeviceInfo"));
    QCOMPARE(m_keyring.writes, 1);
    QVERIFY(m_keyring.stored.isEmpty());
    QTRY_COMPARE(camera.snapshot().openLinks, 0);

    answerer.expect(readAndClose(&seen));
    seen = Seen();
    clickGear(camera.address());
    QCOMPARE(seen.className, QString("DeviceInfo"));
    QCOMPARE(answerer.seen(), QStringList({"PasswordDialog", "DeviceInfo", "DeviceInfo"}));  // not asked again
    QCOMPARE(m_keyring.writes, 1);
    QTRY_COMPARE(camera.snapshot().openLinks, 0);
}

// The keyring is read in a nested event loop; clicks taken there start nothing.
void SettingsOpenTest::secondClickDuringTheLookupDoesNothing() {
    m_windowSpent = true;  // the password of the run comes from the keyring
    sim::SimCamera& camera = m_accepting->camera;
    m_keyring.up = true;
    m_keyring.stored.insert("device/password", "pw1234");
    const int reads = m_keyring.reads;
    const int connections = camera.snapshot().connectionsAccepted;
    QPushButton* search = m_driver->searchButton();
    bool searchIdle = false;
    QWidget* modal = nullptr;
    int readsDuring = -1;
    bool first = true;
    m_keyring.duringRead = [&] {
        if (!first) return;
        first = false;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            clickGear(camera.address());
            QTest::mouseClick(search, Qt::LeftButton);
            m_driver->click("updateButton");
            searchIdle = search->isEnabled();
            modal = QApplication::activeModalWidget();
            readsDuring = m_keyring.reads;
            loop.quit();
        });
        loop.exec();
    };
    DialogAnswerer& answerer = m_driver->newAnswerer();
    Seen seen;
    answerer.expect(readAndClose(&seen));
    clickGear(camera.address());
    QVERIFY(!first);
    QVERIFY(searchIdle);
    QVERIFY(!modal);
    QCOMPARE(readsDuring, reads + 1);
    QCOMPARE(seen.className, QString("DeviceInfo"));
    QCOMPARE(answerer.answered(), 1);
    QCOMPARE(m_keyring.reads, reads + 1);
    QCOMPARE(camera.snapshot().connectionsAccepted, connections + 1);
    QCOMPARE(m_driver->model()->rowCount(), 2);
    QTRY_COMPARE(camera.snapshot().openLinks, 0);
}

// The keyring gives a password the camera refuses; the one typed then is stored in its place.
void SettingsOpenTest::refusedKeyringPasswordIsNotReadAgain() {
    m_windowSpent = true;  // the keyring is not read again in this window's run
    sim::SimCamera& camera = m_accepting->camera;
    camera.setAccount("admin", "pw5678");
    m_keyring.up = true;
    m_keyring.stored.insert("device/password", "pw1234");
    DialogAnswerer& answerer = m_driver->newAnswerer();
    clickGear(camera.address());
    QCOMPARE(answerer.boxes(), kConnectFailedBox);
    QCOMPARE(m_keyring.reads, 1);
    const int reads = m_keyring.reads;
    PasswordPrompt prompt;
    Seen seen;
    answerer.expect(PasswordPrompt::answer(&prompt, "pw5678", {}, true));
    answerer.expect(readAndClose(&seen));
    clickGear(camera.address());
    QVERIFY(prompt.refusedShown);
    QCOMPARE(seen.className, QString("DeviceInfo"));
    QCOMPARE(m_keyring.reads, reads);  // asked, not read again
    QCOMPARE(m_keyring.stored.value("device/password"), QString("pw5678"));
    QTRY_COMPARE(camera.snapshot().openLinks, 0);
}

// Passwords typed, refused and remembered, then the window is closed, so that its settings are
// written. Run after the other cases, it also checks what they typed.
void SettingsOpenTest::noPasswordWasWrittenOrLogged() {
    m_keyring.up = true;
    DialogAnswerer& answerer = m_driver->newAnswerer();
    PasswordPrompt wrong, right;
    Seen seen;
    answerer.expect(PasswordPrompt::answer(&wrong, "wrong1"));
    clickGear(m_accepting->camera.address());
    QCOMPARE(answerer.boxes(), kConnectFailedBox);
    answerer.expect(PasswordPrompt::answer(&right, "pw1234", {}, true));
    answerer.expect(readAndClose(&seen));
    clickGear(m_accepting->camera.address());
    QCOMPARE(seen.className, QString("DeviceInfo"));
    QCOMPARE(m_keyring.stored.value("device/password"), QString("pw1234"));
    QTRY_COMPARE(m_accepting->camera.snapshot().openLinks, 0);

    m_driver.reset();
    QVERIFY(!JobLog::lines().filter("index:").isEmpty());
    QVERIFY(!TraceCapture::lines().empty());
    for (const char* secret : {"pw1234", "wrong1", "pw5678"}) {
        QCOMPARE(filesHolding(m_config.path(), secret), QStringList());
        QCOMPARE(linesHolding(JobLog::lines(), secret), QStringList());
        QCOMPARE(linesHolding(TraceCapture::lines(), secret), QStringList());
    }
}

SCOUTLINE_QTEST_NET_GUI_MAIN(SettingsOpenTest)
#include "settings_open_test.moc"
