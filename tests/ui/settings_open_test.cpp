// Opening a camera's settings from the main window's table, after a real search of simulated cameras.
#include <camwire/ProtocolRecords.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "DialogAnswerer.h"
#include "QtGuiNetworkMain.h"
#include "Scoutline.h"
#include "SimSearchCamera.h"

namespace {

constexpr int kSearchWaitMs = 60000;  // generous: a search takes a little over 4 s

// The fields of an opened settings dialog, read before it is closed.
struct Seen {
    QString className;
    QString mask, gateway, dns, mac, name;
};

// Reads the settings dialog and closes it with its own button.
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
        if (auto* close = widget->findChild<QPushButton*>("Close")) QTest::mouseClick(close, Qt::LeftButton);
    };
}

}  // namespace

// The functions run in this order: the first finds no password yet, the second gives it.
class SettingsOpenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cancelledPasswordOpensNothing();
    void opensWithTheCameraValues();
    void eachOpeningIsANewSession();
    void refusedLoginShowsError();

private:
    // Presses the gear button of the row that lists the address.
    void clickGear(const std::string& address);

    QTemporaryDir m_config;
    std::unique_ptr<sim::SimSearchCamera> m_accepting;
    std::unique_ptr<sim::SimSearchCamera> m_refusing;
    std::unique_ptr<Scoutline> m_window;
    QTableView* m_table = nullptr;
};

void SettingsOpenTest::initTestCase() {
    // No user setting, keyring or password of this machine is read.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("SCOUTLINE_DEVICE_PASSWORD");
    QLoggingCategory::setFilterRules("*.debug=false");

    m_accepting.reset(new sim::SimSearchCamera(sim::cameraAddress(0), "Gate", "IPC"));
    m_refusing.reset(new sim::SimSearchCamera(sim::cameraAddress(1), "Yard", "IPC"));
    m_accepting->camera.setAccount("admin", "pw1234");
    m_refusing->camera.setRefuseLogin(true);
    sim::Bytes record(47);
    const uint8_t values[] = {127, 0, 0, 2, 255, 255, 255, 0, 127, 0, 0, 1, 8, 8, 4, 4};
    std::copy(std::begin(values), std::end(values), record.begin());
    const char mac[] = "3c:11:22:33:44:55";
    std::copy(mac, mac + 17, record.begin() + 20);
    m_accepting->camera.setNetworkRecord(record);
    QVERIFY(m_accepting->start());
    QVERIFY(m_refusing->start());

    m_window.reset(new Scoutline);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_table = m_window->findChild<QTableView*>("tableView");
    QVERIFY(m_table);
    QTest::mouseClick(m_window->findChild<QPushButton*>("SearchBtn"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_table->model()->rowCount(), 2, kSearchWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QPushButton*>("SearchBtn")->isEnabled(), kSearchWaitMs);
}

void SettingsOpenTest::cleanupTestCase() {
    m_window.reset();
    m_refusing.reset();
    m_accepting.reset();
}

void SettingsOpenTest::clickGear(const std::string& address) {
    QAbstractItemModel* model = m_table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 1).data().toString() != QString::fromStdString(address)) continue;
        const QRect cell = m_table->visualRect(model->index(row, 3));
        QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        return;
    }
    QFAIL("no row lists the camera");
}

void SettingsOpenTest::cancelledPasswordOpensNothing() {
    const int connections = m_accepting->camera.connectionsAccepted();
    DialogAnswerer answerer;
    QString asked;
    answerer.expect([&asked](QWidget* widget) {
        asked = widget->metaObject()->className();
        DialogAnswerer::cancel()(widget);
    });
    clickGear(m_accepting->camera.address());
    QCOMPARE(asked, QString("PasswordDialog"));
    QTest::qWait(100);
    QCOMPARE(answerer.answered(), 1);
    QCOMPARE(m_accepting->camera.connectionsAccepted(), connections);
}

void SettingsOpenTest::opensWithTheCameraValues() {
    DialogAnswerer answerer;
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
    QTRY_COMPARE(m_accepting->camera.openLinks(), 0);
}

void SettingsOpenTest::eachOpeningIsANewSession() {
    sim::SimCamera& camera = m_accepting->camera;
    const int connections = camera.connectionsAccepted();
    const int logins = camera.logins();
    const int reads = camera.countReceived(CmdGetNetworkParams);
    for (int opening = 1; opening <= 2; ++opening) {
        DialogAnswerer answerer;
        Seen seen;
        answerer.expect(readAndClose(&seen));
        clickGear(camera.address());
        QCOMPARE(seen.className, QString("DeviceInfo"));
        QTRY_COMPARE(camera.openLinks(), 0);  // closed before the next one opens
        QCOMPARE(camera.connectionsAccepted(), connections + opening);
        QCOMPARE(camera.logins(), logins + opening);
        QCOMPARE(camera.countReceived(CmdGetNetworkParams), reads + opening);
    }
}

void SettingsOpenTest::refusedLoginShowsError() {
    sim::SimCamera& camera = m_refusing->camera;
    const int connections = camera.connectionsAccepted();
    DialogAnswerer answerer;
    clickGear(camera.address());
    QCOMPARE(answerer.boxes(), QStringList{"error|Failed to connect to camera"});
    QCOMPARE(answerer.answered(), 1);  // the box only, no dialog
    QCOMPARE(camera.connectionsAccepted(), connections + 1);
    QTRY_COMPARE(camera.openLinks(), 0);
    QCOMPARE(camera.countReceived(CmdGetNetworkParams), 0);
}

SCOUTLINE_QTEST_NET_GUI_MAIN(SettingsOpenTest)
#include "settings_open_test.moc"
