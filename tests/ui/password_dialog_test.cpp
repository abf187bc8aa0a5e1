// The password dialog, answered with keys as a user would.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "DialogAnswerer.h"
#include "MemoryKeyring.h"
#include "PasswordDialog.h"
#include "Settings.h"

class PasswordDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void knownPasswordAsksNothing();
    void enteredPasswordIsKeptForTheRun();
    void cancelAsksAgainNextTime();
    void tooLongPasswordIsRefusedInTheDialog();
    void rememberIsOfferedOnlyWithAKeyring_data();
    void rememberIsOfferedOnlyWithAKeyring();
    void passwordNeverReachesTheSettingsFile();

private:
    Settings& settings(Keyring* keyring = nullptr) {
        m_settings = std::make_unique<Settings>(m_dir.filePath("scoutline.ini"), keyring);
        return *m_settings;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void PasswordDialogTest::init() {
    qunsetenv("SCOUTLINE_DEVICE_PASSWORD");
    m_answerer = std::make_unique<DialogAnswerer>();
}

void PasswordDialogTest::cleanup() {
    m_answerer.reset();
    m_settings.reset();
    QFile::remove(m_dir.filePath("scoutline.ini"));
}

void PasswordDialogTest::knownPasswordAsksNothing() {
    qputenv("SCOUTLINE_DEVICE_PASSWORD", "env1234");
    QString password;
    QVERIFY(PasswordDialog::obtain(settings(), Settings::DevicePassword, nullptr, &password));
    QCOMPARE(password, QStringLiteral("env1234"));
    QCOMPARE(m_answerer->answered(), 0);
}

void PasswordDialogTest::enteredPasswordIsKeptForTheRun() {
    Settings& store = settings();
    m_answerer->expect(DialogAnswerer::typeAndEnter(QStringLiteral("pw1234")));
    QString password;
    QVERIFY(PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    QCOMPARE(password, QStringLiteral("pw1234"));
    QVERIFY(PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    QCOMPARE(password, QStringLiteral("pw1234"));
    QCOMPARE(m_answerer->answered(), 1);
}

void PasswordDialogTest::cancelAsksAgainNextTime() {
    Settings& store = settings();
    m_answerer->expect([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QString password;
    QVERIFY(!PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    m_answerer->expect(DialogAnswerer::typeAndEnter(QStringLiteral("second")));
    QVERIFY(PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    QCOMPARE(password, QStringLiteral("second"));
}

// Eight characters that take more than eight bytes on the wire stay in the dialog with the reason.
void PasswordDialogTest::tooLongPasswordIsRefusedInTheDialog() {
    Settings& store = settings();
    QString reason;
    m_answerer->expect([&reason, this](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("password");
        QCOMPARE(edit->maxLength(), 8);
        // Keys without a key code of their own, as a keyboard layout sends them.
        for (QChar c : QString::fromUtf8("ääääääää")) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, c, {});
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        reason = dialog->findChild<QLabel*>("reason")->text();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("short"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QString password;
    QVERIFY(PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    QCOMPARE(password, QStringLiteral("short"));
    QCOMPARE(reason, Settings::checkPassword(Settings::DevicePassword, QString::fromUtf8("ääääääää")));
    QVERIFY(!reason.contains(QString::fromUtf8("ä")));
}

void PasswordDialogTest::rememberIsOfferedOnlyWithAKeyring_data() {
    QTest::addColumn<bool>("keyringUp");
    QTest::newRow("keyring") << true;
    QTest::newRow("no keyring") << false;
}

void PasswordDialogTest::rememberIsOfferedOnlyWithAKeyring() {
    QFETCH(bool, keyringUp);
    MemoryKeyring keyring;
    keyring.up = keyringUp;
    Settings& store = settings(&keyring);
    bool offered = false;
    m_answerer->expect([&offered](QWidget* dialog) {
        auto* remember = dialog->findChild<QCheckBox*>("remember");
        offered = remember->isVisible();
        if (offered) QTest::mouseClick(remember, Qt::LeftButton, {}, QPoint(5, remember->height() / 2));
        DialogAnswerer::typeAndEnter(QStringLiteral("kept99"))(dialog);
    });
    QString password;
    QVERIFY(PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    QCOMPARE(offered, keyringUp);
    QCOMPARE(keyring.stored.value(QStringLiteral("device/password")), keyringUp ? QStringLiteral("kept99") : QString());
}

void PasswordDialogTest::passwordNeverReachesTheSettingsFile() {
    MemoryKeyring keyring;
    Settings& store = settings(&keyring);
    store.setDeviceUser(QStringLiteral("operator"));
    m_answerer->expect(DialogAnswerer::typeAndEnter(QStringLiteral("secret77")));
    QString password;
    QVERIFY(PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    m_settings.reset();
    QFile file(m_dir.filePath("scoutline.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("operator"));
    QVERIFY(!content.contains("secret77"));
}

QTEST_MAIN(PasswordDialogTest)
#include "password_dialog_test.moc"
