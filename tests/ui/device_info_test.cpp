// The settings dialog against a simulated camera: opening, apply, factory reset, reset, MAC and export.
#include <camwire/ProtocolRecords.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <memory>

#include "DialogAnswerer.h"
#include "QtGuiNetworkMain.h"
#include "SimCamera.h"
#include "SimNetwork.h"
#include "core/Ipv4Text.h"
#include "ui/DeviceInfo.h"

namespace {

using sim::Bytes;

const DeviceAccount kAccount{"admin", "pw1234"};

Bytes ipBytes(const QString& text) {
    Bytes b(4);
    camwire::putU32(b.data(), ipFromString(text));
    return b;
}

// A network record as the camera holds it; bytes 38-45 carry values the dialog must send back as read.
struct NetworkRecord {
    QString ip = "127.0.0.2", mask = "255.255.255.0", gateway = "127.0.0.1", dns = "8.8.4.4", dns2 = "9.9.9.9";
    QByteArray mac = "3c:11:22:33:44:55";
    int assign = 1;

    Bytes bytes() const {
        using namespace camwire;
        Bytes b(netrec::size);
        const QString addresses[] = {ip, mask, gateway, dns, dns2};
        for (int i = 0; i < 5; ++i) std::memcpy(b.data() + 4 * i, ipBytes(addresses[i]).data(), 4);
        std::memcpy(b.data() + netrec::mac, mac.constData(), size_t(qMin(mac.size(), netrec::macSize)));
        for (int i = 0; i < netrec::opaqueSize; ++i) b[netrec::opaque + i] = uint8_t(0xA1 + i);
        b[netrec::assign] = uint8_t(assign);
        return b;
    }
};

Bytes zeroPadded(const QByteArray& text, int width) {
    Bytes b(size_t(width), 0);
    std::memcpy(b.data(), text.constData(), size_t(qMin(text.size(), width)));
    return b;
}

// Each byte one less than the text's, space-padded to 8.
Bytes encodedAccountField(const QByteArray& text) {
    Bytes b;
    for (char c : text.leftJustified(8, ' ')) b.push_back(uint8_t(c - 1));
    return b;
}

// Runs the handler from the event loop rather than from the answerer's timer, whose next polls
// then answer a box that the handler's own step opens.
DialogAnswerer::Handler later(DialogAnswerer::Handler handler) {
    return [handler](QWidget* widget) { QTimer::singleShot(0, widget, [handler, widget] { handler(widget); }); };
}

QByteArray hex(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size())).toHex(' '); }

}  // namespace

class DeviceInfoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opening_data();
    void opening();
    void setting_data();
    void setting();
    void settingOutcome_data();
    void settingOutcome();
    void addressCheck_data();
    void addressCheck();
    void factorySet_data();
    void factorySet();
    void messageHidesWithItsTimer();
    void resetAfterEditing();
    void macGenerationSendsNothing();
    void exportToFile_data();
    void exportToFile();
    void exportCancelled();
    void exportNotSaved_data();
    void exportNotSaved();

private:
    // The dialog on the camera, opened as from a row whose device text left mask, gateway and MAC blank.
    bool open();
    template <typename T>
    T* widget(const char* name) {
        return m_dialog->findChild<T*>(name);
    }
    QLineEdit* edit(const char* name) { return widget<QLineEdit>(name); }
    void click(const char* name) { QTest::mouseClick(widget<QPushButton>(name), Qt::LeftButton); }
    // Fills the form with a new identity.
    void editForm();
    // Commands the camera received since the dialog opened, keep-alives left out.
    QList<int> commands() const;
    Bytes payloadOf(uint8_t command) const;
    QList<int> runningMessageTimers() const;
    // Shown text of the alert and information lines, empty for a hidden one.
    QString alert() const;
    QString info() const;

    std::unique_ptr<sim::SimCamera> m_camera;
    std::unique_ptr<DialogAnswerer> m_answerer;  // no box or dialog is left waiting, also one a fault opens
    std::unique_ptr<DeviceInfo> m_dialog;
    NetworkRecord m_record;
};

// A UTF-8 locale (see CMakeLists), so that a text outside ASCII is longer in its local 8-bit form.
void DeviceInfoTest::initTestCase() { QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8")); }

void DeviceInfoTest::init() {
    m_record = NetworkRecord();
    m_camera.reset(new sim::SimCamera(sim::cameraAddress(0)));
    m_camera->setAccount("admin", "pw1234");
    m_camera->setNetworkRecord(m_record.bytes());
    m_camera->setDeviceInfo("Gate", "SN-0001", "V2.3.4");
    QVERIFY(m_camera->start());
    m_answerer = std::make_unique<DialogAnswerer>();
}

void DeviceInfoTest::cleanup() {
    const bool allOpened = m_answerer->pending() == 0;
    m_dialog.reset();
    m_camera.reset();
    m_answerer.reset();
    QVERIFY2(allOpened, "a dialog the case expected never opened");
}

bool DeviceInfoTest::open() {
    DeviceRecord record;
    record.ip = QString::fromStdString(m_camera->address());
    record.mask = record.gateway = record.sysVer = " ";
    record.dns = "192.168.1.1";
    record.platform = "IPC";
    m_dialog.reset(new DeviceInfo(record));
    if (!m_dialog->connectDevice(record.ip, kAccount)) return false;
    m_dialog->show();
    m_camera->clearReceived();
    return QTest::qWaitForWindowExposed(m_dialog.get());
}

void DeviceInfoTest::editForm() {
    widget<QComboBox>("AssignCombo")->setCurrentIndex(0);
    edit("IPAddress")->setText("127.0.0.9");
    edit("SubnetMask")->setText("255.255.0.0");
    edit("Gateway")->setText("127.0.0.254");
    edit("DNS")->setText("1.1.1.1");
    edit("PhysicalAddress")->setText("02:00:00:00:00:01");
    edit("DeviceName")->setText("Lobby");
    edit("SerialNumber")->setText("SN-42");
}

QList<int> DeviceInfoTest::commands() const {
    QList<int> list;
    for (const auto& packet : m_camera->snapshot().received) {
        if (packet.command != CmdKeepAlive) list << packet.command;
    }
    return list;
}

Bytes DeviceInfoTest::payloadOf(uint8_t command) const {
    for (const auto& packet : m_camera->snapshot().received) {
        if (packet.command == command) return packet.payload();
    }
    return {};
}

QList<int> DeviceInfoTest::runningMessageTimers() const {
    QList<int> intervals;
    for (QTimer* timer : m_dialog->findChildren<QTimer*>("hideAlertTimer")) {
        if (timer->isActive()) intervals << timer->interval();
    }
    return intervals;
}

QString DeviceInfoTest::alert() const {
    auto* line = m_dialog->findChild<QLabel*>("network_alert");
    return line->isVisible() ? line->text() : QString();
}

QString DeviceInfoTest::info() const {
    auto* line = m_dialog->findChild<QLabel*>("network_info");
    return line->isVisible() ? line->text() : QString();
}

void DeviceInfoTest::opening_data() {
    QTest::addColumn<int>("assign");
    QTest::addColumn<QString>("dns");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<QByteArray>("firmware");
    QTest::addColumn<int>("refused");  // a read the camera refuses, or 0
    QTest::addColumn<QString>("shownName");

    QTest::newRow("DHCP") << 1 << "8.8.4.4" << QByteArray("Gate") << QByteArray("SN-0001") << QByteArray("V2.3.4") << 0
                          << "Gate";
    QTest::newRow("manual, the blank row's DNS on the camera")
        << 0 << "192.168.1.1" << QByteArray("Gate") << QByteArray("SN-0001") << QByteArray("V2.3.4") << 0 << "Gate";
    QTest::newRow("full-width texts without a zero byte")
        << 1 << "8.8.4.4" << QByteArray(32, 'n') << QByteArray("SERIAL0123456789") << QByteArray("FW-0123456789ABC")
        << 0 << QString(30, 'n');
    QTest::newRow("information block refused") << 1 << "8.8.4.4" << QByteArray("Gate") << QByteArray("SN-0001")
                                               << QByteArray("V2.3.4") << int(CmdGetDeviceInfo) << "";
}

void DeviceInfoTest::opening() {
    QFETCH(int, assign);
    QFETCH(QString, dns);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, serial);
    QFETCH(QByteArray, firmware);
    QFETCH(int, refused);
    QFETCH(QString, shownName);
    m_record.assign = assign;
    m_record.dns = dns;
    m_camera->setNetworkRecord(m_record.bytes());
    Bytes block(camwire::devinfo::size, 0);
    std::memcpy(block.data(), name.constData(), size_t(name.size()));
    std::memcpy(block.data() + camwire::devinfo::serial, serial.constData(), size_t(serial.size()));
    std::memcpy(block.data() + camwire::devinfo::firmware, firmware.constData(), size_t(firmware.size()));
    m_camera->setHandler(CmdGetDeviceInfo, [block](sim::SimLink& link, const sim::SimPacket& packet, const Bytes&) {
        link.reply(packet.command, sim::makeReply(packet.command, packet.session, 1, block));
    });
    if (refused) {
        m_camera->setHandler(uint8_t(refused), [](sim::SimLink& link, const sim::SimPacket& packet, const Bytes&) {
            link.reply(packet.command, sim::makeReply(packet.command, packet.session, 0));
        });
    }
    QVERIFY(open());

    QCOMPARE(widget<QComboBox>("AssignCombo")->currentIndex(), assign);
    QCOMPARE(edit("IPAddress")->text(), QString::fromStdString(m_camera->address()));
    QCOMPARE(edit("SubnetMask")->text(), m_record.mask);
    QCOMPARE(edit("Gateway")->text(), m_record.gateway);
    QCOMPARE(edit("DNS")->text(), dns);
    QCOMPARE(edit("PhysicalAddress")->text(), QString(m_record.mac));
    QCOMPARE(edit("DeviceName")->text(), shownName);
    QCOMPARE(edit("SerialNumber")->text(), refused ? QString() : QString(serial));
    QCOMPARE(widget<QLabel>("DeviceFirmware")->text(), refused ? QString() : QString(firmware));
    QVERIFY(edit("account")->text().isEmpty());
    QVERIFY(alert().isEmpty() && info().isEmpty());
}

void DeviceInfoTest::setting_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QList<int>>("sent");
    const QList<int> withAccount = {CmdSetNetworkParams, CmdSetSerialNumber, CmdSetDeviceName, CmdSetAccount};
    const QList<int> without = {CmdSetNetworkParams, CmdSetSerialNumber, CmdSetDeviceName};
    QTest::newRow("with account") << "abc"
                                  << "abcdefgh"
                                  << "Lobby"
                                  << "02:00:00:00:00:01"
                                  << "SN-42" << withAccount;
    QTest::newRow("account without password") << "abc"
                                              << ""
                                              << "Lobby"
                                              << "02:00:00:00:00:01"
                                              << "SN-42" << without;
    QTest::newRow("password without account") << ""
                                              << "abcdefgh"
                                              << "Lobby"
                                              << "02:00:00:00:00:01"
                                              << "SN-42" << without;
    QTest::newRow("account outside ASCII") << QString::fromUtf8("josé") << QString::fromUtf8("pässw") << "Lobby"
                                           << "02:00:00:00:00:01"
                                           << "SN-42" << withAccount;
    // Both fields full: no terminating zero byte.
    QTest::newRow("30-character name, 16-character serial, short MAC") << ""
                                                                       << "" << QString(30, 'x') << "02:00"
                                                                       << "SERIAL0123456789" << without;
}

void DeviceInfoTest::setting() {
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, name);
    QFETCH(QString, mac);
    QFETCH(QString, serial);
    QFETCH(QList<int>, sent);
    QVERIFY(open());
    editForm();
    edit("DeviceName")->setText(name);
    edit("PhysicalAddress")->setText(mac);
    edit("SerialNumber")->setText(serial);
    edit("account")->setText(account);
    edit("password")->setText(password);
    click("Setting");

    QCOMPARE(commands(), sent);
    NetworkRecord expected = m_record;
    expected.ip = "127.0.0.9";
    expected.mask = "255.255.0.0";
    expected.gateway = "127.0.0.254";
    expected.dns = expected.dns2 = "1.1.1.1";  // the preferred DNS in both fields
    expected.mac = mac.toLatin1();
    expected.assign = 0;
    QCOMPARE(hex(payloadOf(CmdSetNetworkParams)), hex(expected.bytes()));
    QCOMPARE(hex(payloadOf(CmdSetSerialNumber)), hex(zeroPadded(serial.toLatin1(), 16)));
    QCOMPARE(hex(payloadOf(CmdSetDeviceName)), hex(zeroPadded(name.toLatin1(), 32)));
    if (sent.contains(CmdSetAccount)) {
        Bytes record = encodedAccountField(account.toLocal8Bit());
        const Bytes secret = encodedAccountField(password.toLocal8Bit());
        record.insert(record.end(), secret.begin(), secret.end());
        record.push_back(0);
        QCOMPARE(hex(payloadOf(CmdSetAccount)), hex(record));
        const auto stored = m_camera->snapshot();
        QCOMPARE(stored.user, account.toLocal8Bit().toStdString());
        QCOMPARE(stored.password, password.toLocal8Bit().toStdString());
    }
    QCOMPARE(info(), QString("Setting success, please re-search"));
    QCOMPARE(alert(), QString());
    QCOMPARE(runningMessageTimers(), QList<int>{3000});
    QVERIFY(!widget<QPushButton>("Setting")->isEnabled());
}

void DeviceInfoTest::settingOutcome_data() {
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<bool>("closes");  // the camera closes the connection instead of answering the record
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<QString>("alertText");
    QTest::addColumn<QString>("infoText");
    const QList<int> all = {CmdSetNetworkParams, CmdSetSerialNumber, CmdSetDeviceName, CmdSetAccount};
    QTest::newRow("record refused") << QList<int>{CmdSetNetworkParams} << false << QList<int>{CmdSetNetworkParams}
                                    << "Setting failed"
                                    << "";
    QTest::newRow("connection lost") << QList<int>() << true << QList<int>{CmdSetNetworkParams} << "Setting failed"
                                     << "";
    QTest::newRow("later writes refused")
        << QList<int>{CmdSetSerialNumber, CmdSetDeviceName, CmdSetAccount} << false << all << ""
        << "Setting success, please re-search";
}

void DeviceInfoTest::settingOutcome() {
    QFETCH(QList<int>, refused);
    QFETCH(bool, closes);
    QFETCH(QList<int>, sent);
    QFETCH(QString, alertText);
    QFETCH(QString, infoText);
    QVERIFY(open());
    for (int command : refused) m_camera->setStatus(uint8_t(command), 0);
    if (closes) {
        sim::SimFaults faults;
        faults.command = CmdSetNetworkParams;
        faults.close = true;
        m_camera->setFaults(faults);
    }
    editForm();
    edit("account")->setText("abc");
    edit("password")->setText("secret");
    click("Setting");
    QCOMPARE(commands(), sent);
    QCOMPARE(alert(), alertText);
    QCOMPARE(info(), infoText);
    QCOMPARE(runningMessageTimers(), QList<int>{3000});
    QCOMPARE(m_camera->snapshot().password, std::string("pw1234"));  // refused or never sent: unchanged
}

void DeviceInfoTest::addressCheck_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("message");  // empty: the record goes out
    const QString badIp = "Error: IP address is not correct";
    const QString badGateway = "Error: Default gateway is not correct";
    QTest::newRow("leading zero") << "192.168.001.10"
                                  << "127.0.0.1" << badIp;
    QTest::newRow("both wrong: the address is named") << "x"
                                                      << "y" << badIp;
    QTest::newRow("gateway wrong") << "127.0.0.9"
                                   << "127.0.0.01" << badGateway;
    QTest::newRow("0.0.0.0 passes") << "0.0.0.0"
                                    << "127.0.0.1"
                                    << "";
    QTest::newRow("255.255.255.255 passes") << "255.255.255.255"
                                            << "255.255.255.255"
                                            << "";
}

void DeviceInfoTest::addressCheck() {
    QFETCH(QString, ip);
    QFETCH(QString, gateway);
    QFETCH(QString, message);
    QVERIFY(open());
    edit("IPAddress")->setText(ip);
    edit("Gateway")->setText(gateway);
    click("Setting");
    QVERIFY(!widget<QPushButton>("Setting")->isEnabled());
    if (message.isEmpty()) {
        QCOMPARE(commands().value(0), int(CmdSetNetworkParams));
        const Bytes record = payloadOf(CmdSetNetworkParams);
        QCOMPARE(hex(Bytes(record.begin(), record.begin() + 4)), hex(ipBytes(ip)));
        return;
    }
    QCOMPARE(commands(), QList<int>());
    QCOMPARE(alert(), message);
    QCOMPARE(info(), QString());
    QCOMPARE(runningMessageTimers(), QList<int>{2000});
}

void DeviceInfoTest::factorySet_data() {
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<QString>("alertText");
    QTest::addColumn<QString>("infoText");
    QTest::addColumn<int>("timer");
    QTest::addColumn<int>("resets");
    QTest::newRow("record refused") << QList<int>{CmdSetNetworkParams} << QList<int>{CmdSetNetworkParams}
                                    << "Setting failed"
                                    << "" << 3000 << 0;
    const QList<int> all = {CmdSetNetworkParams, CmdSetSerialNumber, CmdSetDeviceName, CmdSetAccount, CmdFactoryReset};
    QTest::newRow("reset accepted") << QList<int>() << all << ""
                                    << "Factory Reset success" << 2000 << 1;
    QTest::newRow("reset refused") << QList<int>{CmdFactoryReset} << all << "Factory Reset failed"
                                   << "" << 2000 << 0;
}

void DeviceInfoTest::factorySet() {
    QFETCH(QList<int>, refused);
    QFETCH(QList<int>, sent);
    QFETCH(QString, alertText);
    QFETCH(QString, infoText);
    QFETCH(int, timer);
    QFETCH(int, resets);
    QVERIFY(open());
    for (int command : refused) m_camera->setStatus(uint8_t(command), 0);
    editForm();
    edit("account")->setText("abc");
    edit("password")->setText("secret");
    click("Factory_Reset");

    QCOMPARE(commands(), sent);
    NetworkRecord expected = m_record;
    expected.ip = "127.0.0.9";
    expected.mask = "255.255.0.0";
    expected.gateway = "127.0.0.254";
    expected.dns = "1.1.1.1";  // the second DNS stays as the camera gave it
    expected.mac = "02:00:00:00:00:01";
    expected.assign = 0;
    QCOMPARE(hex(payloadOf(CmdSetNetworkParams)), hex(expected.bytes()));
    if (sent.contains(CmdFactoryReset)) QCOMPARE(hex(payloadOf(CmdFactoryReset)), hex(Bytes{1}));
    QCOMPARE(m_camera->snapshot().factoryResets, resets);
    QCOMPARE(alert(), alertText);
    QCOMPARE(info(), infoText);
    QCOMPARE(runningMessageTimers(), QList<int>{timer});
    QVERIFY(!widget<QPushButton>("Setting")->isEnabled());
    QVERIFY(widget<QPushButton>("Factory_Reset")->isEnabled());
}

// The timers are started at once here: the test does not wait out their 2000 or 3000 ms.
void DeviceInfoTest::messageHidesWithItsTimer() {
    QVERIFY(open());
    edit("IPAddress")->setText("bad");
    click("Setting");
    QVERIFY(!alert().isEmpty());
    for (QTimer* timer : m_dialog->findChildren<QTimer*>("hideAlertTimer")) timer->start(0);
    // Each timer fires once and goes: the message is hidden by then.
    QTRY_COMPARE(m_dialog->findChildren<QTimer*>("hideAlertTimer").size(), 0);
    QVERIFY(alert().isEmpty());
    QVERIFY(info().isEmpty());
    QVERIFY(widget<QPushButton>("Setting")->isEnabled());
}

void DeviceInfoTest::resetAfterEditing() {
    QVERIFY(open());
    editForm();
    edit("account")->setText("abc");
    edit("password")->setText("secret");
    click("Setting");  // accepted: the records read at opening stay what Reset shows
    QCOMPARE(info(), QString("Setting success, please re-search"));
    click("Reset");

    QCOMPARE(widget<QComboBox>("AssignCombo")->currentIndex(), m_record.assign);
    QCOMPARE(edit("IPAddress")->text(), QString::fromStdString(m_camera->address()));
    QCOMPARE(edit("SubnetMask")->text(), m_record.mask);
    QCOMPARE(edit("Gateway")->text(), m_record.gateway);
    QCOMPARE(edit("DNS")->text(), m_record.dns);
    QCOMPARE(edit("PhysicalAddress")->text(), QString(m_record.mac));
    QCOMPARE(edit("DeviceName")->text(), QString("Gate"));  // from the block read at opening
    QCOMPARE(edit("SerialNumber")->text(), QString("SN-42"));
    QCOMPARE(edit("account")->text(), QString("abc"));
    QCOMPARE(edit("password")->text(), QString("secret"));
    QCOMPARE(commands().count(CmdSetNetworkParams), 1);
}

void DeviceInfoTest::macGenerationSendsNothing() {
    QVERIFY(open());
    click("MAC_Reset");
    const QString mac = edit("PhysicalAddress")->text();
    QVERIFY2(QRegExp("3c(:[0-9a-f]{2}){5}").exactMatch(mac), qPrintable(mac));
    QCOMPARE(commands(), QList<int>());
    click("Reset");
    QCOMPARE(edit("PhysicalAddress")->text(), QString(m_record.mac));
}

void DeviceInfoTest::exportToFile_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("lines") << QByteArray("video.bitrate=4096\nvideo.fps=25\nosd.title=Gate\n");
    QTest::newRow("8-bit text kept as it is") << QByteArray("osd.title=\xb4\xf3\xc3\xc5\n");
    QTest::newRow("longest reply") << QByteArray(camwire::kMaxReplyData, 'p');
}

void DeviceInfoTest::exportToFile() {
    QFETCH(QByteArray, text);
    m_camera->setParamText(text.toStdString());
    QVERIFY(open());
    QTemporaryDir folder;
    const QString path = folder.filePath("camera.txt");
    DialogAnswerer& answerer = *m_answerer;
    QString title, filters;
    answerer.expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters().join(';');
        DialogAnswerer::chooseFile(path)(widget);
    });
    click("parameter_export");
    QCOMPARE(title, QString("save parameter"));
    QCOMPARE(filters, QString("Parameter Files (*.txt)"));
    QCOMPARE(answerer.boxes(), QStringList{"Save|Save succes"});  // shown inside the click
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), text);
    QCOMPARE(commands(), QList<int>{CmdExportParams});
}

// The export runs inside the click: every dialog and box it opens has been answered when the click returns.
void DeviceInfoTest::exportCancelled() {
    m_camera->setParamText("a=1\n");
    QVERIFY(open());
    m_answerer->expect(DialogAnswerer::cancel());
    click("parameter_export");
    QCOMPARE(m_answerer->seen(), QStringList{"QFileDialog"});
    QCOMPARE(m_answerer->boxes(), QStringList());
}

void DeviceInfoTest::exportNotSaved_data() {
    // 0 refuses, 1 closes the connection, 2 answers, 3 answers with another command byte
    QTest::addColumn<int>("camera");
    QTest::addColumn<QString>("path");       // chosen in the file dialog; empty: no file dialog opens
    QTest::addColumn<QStringList>("boxes");  // the last message boxes shown
    QTest::addColumn<int>("answers");        // modal dialogs seen in all
    const QStringList saveError{"Error|Save error"};
    QTest::newRow("refused") << 0 << "" << saveError << 1;
    QTest::newRow("connection lost") << 1 << "" << QStringList() << 0;
    QTest::newRow("reply of another command") << 3 << "" << QStringList() << 0;  // the exchange returns 0
    QTest::newRow("folder missing") << 2 << "missing/camera.txt" << saveError << 2;
    QTest::newRow("device full") << 2 << "/dev/full" << saveError << 3;  // with the question to replace it
}

// Nothing is written, and a camera that answered hears why.
void DeviceInfoTest::exportNotSaved() {
    QFETCH(int, camera);
    QFETCH(QString, path);
    QFETCH(QStringList, boxes);
    QFETCH(int, answers);
    if (path == "/dev/full" && !QFile::exists(path)) QSKIP("no /dev/full here");
    m_camera->setParamText("a=1\n");
    if (camera == 0) m_camera->setStatus(CmdExportParams, 0);
    if (camera == 1 || camera == 3) {
        sim::SimFaults faults;
        faults.command = CmdExportParams;
        faults.close = camera == 1;
        faults.wrongCommand = camera == 3;
        m_camera->setFaults(faults);
    }
    QVERIFY(open());
    QTemporaryDir folder;
    const QString chosen = path.startsWith('/') ? path : folder.filePath(path);
    DialogAnswerer& answerer = *m_answerer;
    bool fileDialog = false;
    if (!path.isEmpty()) {
        answerer.expect(later([&](QWidget* widget) {
            fileDialog = qobject_cast<QFileDialog*>(widget) != nullptr;
            DialogAnswerer::chooseFile(chosen)(widget);
        }));
        // A file that exists is replaced after the dialog asks.
        if (QFile::exists(chosen))
            answerer.expect([](QWidget* box) { DialogAnswerer::clickButton(box, QMessageBox::Yes); });
    }
    click("parameter_export");
    QCOMPARE(answerer.boxes().mid(answerer.boxes().size() - boxes.size()), boxes);
    QCOMPARE(fileDialog, !path.isEmpty());
    QCOMPARE(answerer.answered(), answers);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

SCOUTLINE_QTEST_NET_GUI_MAIN(DeviceInfoTest)
#include "device_info_test.moc"
