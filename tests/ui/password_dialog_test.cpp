// The password dialog, answered with keys as a user would.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "DialogAnswerer.h"
#include "MemoryKeyring.h"
#include "PasswordPrompt.h"
#include "core/Settings.h"
#include "ui/PasswordDialog.h"
#include "ui/Scoutline.h"

namespace {

const QString kRefusedLine = QStringLiteral("The camera refused the last password.");

// WCAG 2 relative luminance of an sRGB colour, and the contrast ratio of two colours.
double luminance(const QColor& colour) {
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Sets the text a label, button or line edit shows and returns the one it had.
QString swapText(QWidget* widget, const QString& text) {
    QString old;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        old = label->text();
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        old = button->text();
        button->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        old = edit->text();
        edit->setText(text);
    }
    return old;
}

// The strongest contrast between the widget's text as drawn and what lies under it: the dialog is
// drawn with and without the text, and every pixel the text changed is compared with the one it
// covers. 0 when the text drew nothing.
double textContrast(QWidget* dialog, QWidget* widget) {
    const QImage with = dialog->grab().toImage();
    const QString text = swapText(widget, QString());
    const QImage without = dialog->grab().toImage();
    swapText(widget, text);
    const QRect area = QRect(widget->mapTo(dialog, QPoint()), widget->size()) & with.rect();
    double strongest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor drawn = with.pixelColor(x, y);
            const QColor under = without.pixelColor(x, y);
            if (drawn != under) strongest = std::max(strongest, contrastRatio(drawn, under));
        }
    return strongest;
}

}  // namespace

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
    void refusedPasswordIsAskedForAgain_data();
    void refusedPasswordIsAskedForAgain();
    void textsAreReadable_data();
    void textsAreReadable();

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
    QTest::addColumn<QString>("refusal");  // the keyring's reason for refusing the write; empty: it stores
    QTest::newRow("keyring") << true << QString();
    QTest::newRow("no keyring") << false << QString();
    QTest::newRow("keyring refusing the write") << true << QStringLiteral("The secret store is locked.");
}

// "Remember" ticked where offered. A keyring that refuses the write leaves the password known for the
// run: OK closes the dialog accepted, with the keyring's reason on its reason line.
void PasswordDialogTest::rememberIsOfferedOnlyWithAKeyring() {
    QFETCH(bool, keyringUp);
    QFETCH(QString, refusal);
    MemoryKeyring keyring;
    keyring.up = keyringUp;
    keyring.writeRefusal = refusal;
    Settings& store = settings(&keyring);
    PasswordPrompt prompt;
    m_answerer->expect(PasswordPrompt::answerAndRead(&prompt, QStringLiteral("kept99"), true));
    QString password;
    QVERIFY(PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    QCOMPARE(password, QStringLiteral("kept99"));
    QCOMPARE(prompt.rememberOffered, keyringUp);
    QCOMPARE(keyring.writes, keyringUp ? 1 : 0);
    const bool refused = !refusal.isEmpty();
    QVERIFY(!prompt.stayedOpen);
    QCOMPARE(prompt.reasonShown, refusal);
    QCOMPARE(keyring.stored.value(QStringLiteral("device/password")),
             keyringUp && !refused ? QStringLiteral("kept99") : QString());
    // Known for the run: not asked again, not written again.
    QVERIFY(PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    QCOMPARE(password, QStringLiteral("kept99"));
    QCOMPARE(m_answerer->answered(), 1);
    QCOMPARE(keyring.writes, keyringUp ? 1 : 0);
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

void PasswordDialogTest::refusedPasswordIsAskedForAgain_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("askedAgain");
    QTest::addColumn<int>("readsAfter");  // keyring reads of the second ask
    QTest::newRow("typed") << "typed" << true << 1;
    QTest::newRow("keyring") << "keyring" << true << 0;  // a refused entry is not read again in this run
    QTest::newRow("environment") << "environment" << false << 0;
}

void PasswordDialogTest::refusedPasswordIsAskedForAgain() {
    QFETCH(QString, from);
    QFETCH(bool, askedAgain);
    QFETCH(int, readsAfter);
    MemoryKeyring keyring;
    if (from == "keyring") keyring.stored.insert("device/password", "first1");
    if (from == "environment") qputenv("SCOUTLINE_DEVICE_PASSWORD", "first1");
    Settings& store = settings(&keyring);
    bool refusedAtFirst = false;
    if (from == "typed") {
        m_answerer->expect([&refusedAtFirst](QWidget* dialog) {
            refusedAtFirst = dialog->findChild<QLabel*>("refused")->isVisible();
            DialogAnswerer::typeAndEnter(QStringLiteral("first1"))(dialog);
        });
    }
    QString password;
    QVERIFY(PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    QCOMPARE(password, QStringLiteral("first1"));
    QCOMPARE(m_answerer->answered(), from == "typed" ? 1 : 0);
    QVERIFY(!refusedAtFirst);

    store.passwordRefused(Settings::DevicePassword, "first1");
    const int asked = m_answerer->answered();
    const int reads = keyring.reads;
    QString refusedText;
    m_answerer->expect([&refusedText](QWidget* dialog) {
        auto* line = dialog->findChild<QLabel*>("refused");
        if (line->isVisible()) refusedText = line->text();
        auto* remember = dialog->findChild<QCheckBox*>("remember");
        QTest::mouseClick(remember, Qt::LeftButton, {}, QPoint(5, remember->height() / 2));
        DialogAnswerer::typeAndEnter(QStringLiteral("second"))(dialog);
    });
    QVERIFY(PasswordDialog::obtain(store, Settings::DevicePassword, nullptr, &password));
    QCOMPARE(keyring.reads, reads + readsAfter);
    if (!askedAgain) {
        QCOMPARE(password, QStringLiteral("first1"));  // the user's explicit choice stays
        QCOMPARE(m_answerer->answered(), asked);
        return;
    }
    QCOMPARE(m_answerer->answered(), asked + 1);
    QCOMPARE(refusedText, kRefusedLine);
    QCOMPARE(password, QStringLiteral("second"));
    QCOMPARE(keyring.stored.value("device/password"), QStringLiteral("second"));
}

void PasswordDialogTest::textsAreReadable_data() {
    QTest::addColumn<int>("language");
    // Title, refused line, prompt, remember box, reason, OK and Cancel.
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("English") << 0
                             << QStringList{"Password",
                                            kRefusedLine,
                                            "Password of the camera account \"admin\":",
                                            "Remember it in the keyring",
                                            "The device password is too long: at most 8 characters are allowed. It was "
                                            "not used (taken from the environment variable SCOUTLINE_DEVICE_PASSWORD).",
                                            "OK",
                                            "Cancel"};
    QTest::newRow("Chinese") << 1
                             << QStringList{
                                    QString::fromUtf8("密码"),
                                    QString::fromUtf8("摄像机拒绝了上一次的密码。"),
                                    QString::fromUtf8("摄像机账号“admin”的密码："),
                                    QString::fromUtf8("在密钥环中记住密码"),
                                    QString::fromUtf8("设备密码过长：最多允许 8 个字符。该密码未被使用（取自环境变量 "
                                                      "SCOUTLINE_DEVICE_PASSWORD）。"),
                                    QString::fromUtf8("确定"),
                                    QString::fromUtf8("取消")};
}

// Every text the dialog can show at once, under the main window whose style sheet reaches it.
void PasswordDialogTest::textsAreReadable() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    Scoutline window;
    window.languageChange(language);
    MemoryKeyring keyring;
    Settings& store = settings(&keyring);
    QString error;
    QVERIFY(store.setPassword(Settings::DevicePassword, "first1", &error));
    store.passwordRefused(Settings::DevicePassword, "first1");
    qputenv("SCOUTLINE_DEVICE_PASSWORD", "toolong99");  // refused with a reason

    QStringList seen;
    QStringList unreadable;
    m_answerer->expect([&](QWidget* dialog) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttons");
        QCOMPARE(buttons->buttons().size(), 2);
        QAbstractButton* ok = buttons->buttons().first();
        QAbstractButton* cancel = buttons->buttons().last();
        QCOMPARE(buttons->buttonRole(ok), QDialogButtonBox::AcceptRole);
        QCOMPARE(buttons->buttonRole(cancel), QDialogButtonBox::RejectRole);
        auto* remember = dialog->findChild<QCheckBox*>("remember");
        auto label = [dialog](const char* name) { return dialog->findChild<QLabel*>(name); };
        QTest::keyClicks(dialog->findChild<QLineEdit*>("password"), "abc");
        seen << dialog->windowTitle() << label("refused")->text() << label("prompt")->text() << remember->text()
             << label("reason")->text() << ok->text() << cancel->text();
        const QList<QPair<QString, QWidget*>> shown{{"refused line", label("refused")},
                                                    {"prompt", label("prompt")},
                                                    {"typed password", dialog->findChild<QLineEdit*>("password")},
                                                    {"remember box", remember},
                                                    {"reason", label("reason")},
                                                    {"OK", ok},
                                                    {"Cancel", cancel}};
        for (const auto& text : shown) {
            QVERIFY(text.second->isVisible());
            const double ratio = textContrast(dialog, text.second);
            if (ratio < 4.5) unreadable << QString("%1 %2:1").arg(text.first).arg(ratio, 0, 'f', 2);
            // Wrapped lines get the height they need.
            auto* lines = qobject_cast<QLabel*>(text.second);
            if (lines && lines->height() < lines->heightForWidth(lines->width())) unreadable << text.first + " cut";
        }
        DialogAnswerer::cancel()(dialog);
    });
    QString password;
    QVERIFY(!PasswordDialog::obtain(store, Settings::DevicePassword, &window, &password));
    QCOMPARE(m_answerer->answered(), 1);
    QCOMPARE(seen, texts);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(", ")));
}

QTEST_MAIN(PasswordDialogTest)
#include "password_dialog_test.moc"
