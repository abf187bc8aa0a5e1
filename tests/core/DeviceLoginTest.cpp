// A camera that refuses the login told apart from one that cannot be reached, against simulated cameras.
#include <camwire/ProtocolControl.h>

#include <QtTest>

#include "QtNetworkMain.h"
#include "SimCamera.h"
#include "SimNetwork.h"
#include "core/DeviceLogin.h"

namespace {

enum Camera { Accepting, WrongPassword, RefusingAll, Absent };

}  // namespace

class DeviceLoginTest : public QObject {
    Q_OBJECT

private slots:
    void open_data();
    void open();
};

void DeviceLoginTest::open_data() {
    QTest::addColumn<int>("camera");
    QTest::addColumn<int>("faultCommand");  // -1: none
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("outcome");
    const int none = -1;
    QTest::newRow("accepted") << int(Accepting) << none << "" << int(DeviceLogin::LoggedIn);
    QTest::newRow("wrong password") << int(WrongPassword) << none << "" << int(DeviceLogin::Refused);
    QTest::newRow("camera refuses every login") << int(RefusingAll) << none << "" << int(DeviceLogin::Refused);
    QTest::newRow("refusal behind a notice")
        << int(WrongPassword) << int(CmdLoginDigest) << "notice" << int(DeviceLogin::Refused);
    QTest::newRow("no camera") << int(Absent) << none << "" << int(DeviceLogin::Failed);
    QTest::newRow("closed at the challenge")
        << int(Accepting) << int(CmdLoginChallenge) << "close" << int(DeviceLogin::Failed);
    QTest::newRow("closed at the digest")
        << int(Accepting) << int(CmdLoginDigest) << "close" << int(DeviceLogin::Failed);
    QTest::newRow("closed at the digest after a notice")
        << int(WrongPassword) << int(CmdLoginChallenge) << "notice, then closed at the digest"
        << int(DeviceLogin::Failed);
    QTest::newRow("closed instead of a refusal")
        << int(WrongPassword) << int(CmdLoginDigest) << "close" << int(DeviceLogin::Failed);
    QTest::newRow("other command answers the digest")
        << int(WrongPassword) << int(CmdLoginDigest) << "wrong command" << int(DeviceLogin::Failed);
    QTest::newRow("shortened digest answer")
        << int(WrongPassword) << int(CmdLoginDigest) << "truncate" << int(DeviceLogin::Failed);
}

void DeviceLoginTest::open() {
    QFETCH(int, camera);
    QFETCH(int, faultCommand);
    QFETCH(QString, fault);
    QFETCH(int, outcome);
    sim::SimCamera sim(sim::cameraAddress(0));
    sim.setAccount("admin", camera == WrongPassword ? "other" : "pw1234");
    sim.setRefuseLogin(camera == RefusingAll);
    sim::SimFaults faults;
    faults.command = faultCommand;
    faults.close = fault == "close";
    faults.wrongCommand = fault == "wrong command";
    faults.noticeStatus = fault.startsWith("notice") ? 2 : 0;
    faults.truncateTo = fault == "truncate" ? 10 : 0;
    if (faultCommand >= 0) sim.setFaults(faults);
    if (fault == "notice, then closed at the digest")
        sim.setHandler(CmdLoginDigest,
                       [](sim::SimLink& link, const sim::SimPacket&, const sim::Bytes&) { link.hangUp(); });
    if (camera != Absent) QVERIFY(sim.start());

    ProtocolControl session;
    const DeviceAccount account{"admin", "pw1234"};
    QCOMPARE(int(DeviceLogin::open(session, QString::fromStdString(sim.address()), account)), outcome);
    QCOMPARE(bool(session.m_bLoggedIn), outcome == DeviceLogin::LoggedIn);
    session.CleanConnect();
    QTRY_COMPARE(sim.snapshot().openLinks, 0);
}

SCOUTLINE_QTEST_NET_MAIN(DeviceLoginTest)
#include "DeviceLoginTest.moc"
