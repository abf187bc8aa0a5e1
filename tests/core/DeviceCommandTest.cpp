// When a command counts as accepted, alone and on a session against a simulated camera.
#include <camwire/ProtocolControl.h>

#include <QtTest>

#include "QtNetworkMain.h"
#include "SimCamera.h"
#include "SimNetwork.h"
#include "core/DeviceCommand.h"
#include "core/DeviceLogin.h"

class DeviceCommandTest : public QObject {
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void send_data();
    void send();
};

void DeviceCommandTest::accepted_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("reply with status 1") << 15 << 1 << true;
    QTest::newRow("notice with status 1") << 1 << 1 << true;
    QTest::newRow("refused") << 15 << 0 << false;
    QTest::newRow("other status") << 15 << 2 << false;
    QTest::newRow("idle session") << 15 << int(camwire::kIdleReplyStatus) << false;
    QTest::newRow("no matching reply, an earlier status 1") << 0 << 1 << false;
    QTest::newRow("socket error, an earlier status 1") << -1 << 1 << false;
}

void DeviceCommandTest::accepted() {
    QFETCH(int, result);
    QFETCH(int, status);
    QFETCH(bool, accepted);
    QCOMPARE(DeviceCommand::accepted(result, uint8_t(status)), accepted);
}

void DeviceCommandTest::send_data() {
    QTest::addColumn<QString>("camera");  // how the camera answers the command
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("statusAfter");  // the session's reply status afterwards; -1: not looked at
    QTest::newRow("accepts") << "accepts" << true << 1;
    QTest::newRow("refuses") << "refuses" << false << 0;
    // The login's status 1 is still there: only the result tells these apart from an acceptance.
    QTest::newRow("answers with another command") << "wrong command" << false << 1;
    QTest::newRow("a notice for a command without reply data") << "notice" << false << 1;
    QTest::newRow("closes the connection") << "close" << false << -1;
}

void DeviceCommandTest::send() {
    QFETCH(QString, camera);
    QFETCH(bool, accepted);
    QFETCH(int, statusAfter);
    sim::SimCamera sim(sim::cameraAddress(0));
    sim.setAccount("admin", "pw1234");
    QVERIFY(sim.start());
    ProtocolControl session;
    QCOMPARE(DeviceLogin::open(session, QString::fromStdString(sim.address()), DeviceAccount{"admin", "pw1234"}),
             DeviceLogin::LoggedIn);
    QCOMPARE(int(session.m_replyStatus), 1);

    if (camera == "refuses") sim.setStatus(CmdSetDeviceName, 0);
    sim::SimFaults faults;
    faults.command = CmdSetDeviceName;
    faults.wrongCommand = camera == "wrong command";
    faults.noticeStatus = camera == "notice" ? 1 : 0;
    faults.close = camera == "close";
    sim.setFaults(faults);
    const QByteArray name = QByteArray("Lobby").leftJustified(camwire::kDeviceNameFieldSize, '\0');
    QCOMPARE(DeviceCommand::send(session, CmdSetDeviceName, name.constData(), name.size()), accepted);
    if (statusAfter >= 0) QCOMPARE(int(session.m_replyStatus), statusAfter);
    QCOMPARE(sim.snapshot().countReceived(CmdSetDeviceName), 1);
    session.CleanConnect();
    QTRY_COMPARE(sim.snapshot().openLinks, 0);
}

SCOUTLINE_QTEST_NET_MAIN(DeviceCommandTest)
#include "DeviceCommandTest.moc"
