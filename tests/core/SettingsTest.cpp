#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "MemoryKeyring.h"
#include "core/DesktopKeyring.h"
#include "core/Keyring.h"
#include "core/Settings.h"

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void defaults();
    void valuesSurviveARestart();
    void passwordsFromTheEnvironment_data();
    void passwordsFromTheEnvironment();
    void passwordLimits_data();
    void passwordLimits();
    void keyringComesAfterTheEnvironment();
    void tooLongKeyringPasswordIsRefused();
    void passwordGivenForTheRunIsKept();
    void refusedPassword_data();
    void refusedPassword();
    void noPasswordReachesTheFile();
    void desktopKeyringWithoutSessionBusAsksNothing();

private:
    QString iniPath() const { return dir->filePath("scoutline.ini"); }
    QByteArray fileBytes() const {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> dir;
};

void SettingsTest::init() {
    qunsetenv("SCOUTLINE_DEVICE_PASSWORD");
    qunsetenv("SCOUTLINE_ONVIF_PASSWORD");
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void SettingsTest::defaults() {
    Settings settings(iniPath(), nullptr);
    QCOMPARE(settings.deviceUser(), QString("admin"));
    QCOMPARE(settings.onvifUser(), QString("admin"));
    QVERIFY(settings.logoUrl().isEmpty());
    QString value, error;
    QVERIFY(!settings.password(Settings::DevicePassword, &value, &error));
    QVERIFY(!settings.password(Settings::OnvifPassword, &value, &error));
    QVERIFY(value.isEmpty());
    QVERIFY(error.isEmpty());
    QVERIFY(!settings.keyringAvailable());
    QCOMPARE(Settings::maxPasswordLength(Settings::DevicePassword), 8);
    QCOMPARE(Settings::maxPasswordLength(Settings::OnvifPassword), 63);
}

void SettingsTest::valuesSurviveARestart() {
    {
        Settings settings(iniPath(), nullptr);
        settings.setDeviceUser("operator");
        settings.setOnvifUser("viewer");
        settings.setLogoUrl("https://example.com/cams");
    }
    Settings settings(iniPath(), nullptr);
    QCOMPARE(settings.deviceUser(), QString("operator"));
    QCOMPARE(settings.onvifUser(), QString("viewer"));
    QCOMPARE(settings.logoUrl(), QString("https://example.com/cams"));
    const QByteArray text = fileBytes();
    QVERIFY(text.contains("[device]"));
    QVERIFY(text.contains("user=operator"));
    QVERIFY(text.contains("logoUrl=https://example.com/cams"));
}

void SettingsTest::passwordsFromTheEnvironment_data() {
    QTest::addColumn<int>("secret");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("device") << int(Settings::DevicePassword) << QByteArray("SCOUTLINE_DEVICE_PASSWORD")
                            << QByteArray("cam12345") << true;
    QTest::newRow("device empty") << int(Settings::DevicePassword) << QByteArray("SCOUTLINE_DEVICE_PASSWORD")
                                  << QByteArray("") << true;
    QTest::newRow("device too long") << int(Settings::DevicePassword) << QByteArray("SCOUTLINE_DEVICE_PASSWORD")
                                     << QByteArray("cam123456") << false;
    QTest::newRow("onvif") << int(Settings::OnvifPassword) << QByteArray("SCOUTLINE_ONVIF_PASSWORD")
                           << QByteArray(63, 'o') << true;
    QTest::newRow("onvif too long") << int(Settings::OnvifPassword) << QByteArray("SCOUTLINE_ONVIF_PASSWORD")
                                    << QByteArray(64, 'o') << false;
}

void SettingsTest::passwordsFromTheEnvironment() {
    QFETCH(int, secret);
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, accepted);
    qputenv(variable.constData(), value);
    MemoryKeyring keyring;
    keyring.stored.insert("device/password", "fromring");
    keyring.stored.insert("onvif/password", "fromring");
    Settings settings(iniPath(), &keyring);
    const auto which = Settings::Secret(secret);
    QString password, error;
    QCOMPARE(settings.password(which, &password, &error), accepted);
    QCOMPARE(keyring.reads, 0);  // a variable that is set decides
    if (accepted) {
        QCOMPARE(password, QString::fromLocal8Bit(value));
        QVERIFY(error.isEmpty());
    } else {
        QVERIFY(password.isEmpty());
        QVERIFY(error.contains(QString::fromLatin1(variable)));
        QVERIFY(error.contains("too long"));
        QVERIFY(!error.contains(QString::fromLocal8Bit(value)));
    }
    // The other password is not affected.
    const auto other = which == Settings::DevicePassword ? Settings::OnvifPassword : Settings::DevicePassword;
    QVERIFY(settings.password(other, &password));
    QCOMPARE(password, QString("fromring"));
}

void SettingsTest::passwordLimits_data() {
    QTest::addColumn<int>("secret");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("device 8") << int(Settings::DevicePassword) << QString("12345678") << true;
    QTest::newRow("device 9") << int(Settings::DevicePassword) << QString("123456789") << false;
    QTest::newRow("device empty") << int(Settings::DevicePassword) << QString() << true;
    QTest::newRow("onvif 63") << int(Settings::OnvifPassword) << QString(63, 'x') << true;
    QTest::newRow("onvif 64") << int(Settings::OnvifPassword) << QString(64, 'x') << false;
    // The limit is on the bytes that travel: UTF-8 for ONVIF.
    QTest::newRow("onvif 32 two-byte") << int(Settings::OnvifPassword) << QString(32, QChar(0xE9)) << false;
}

void SettingsTest::passwordLimits() {
    QFETCH(int, secret);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    const auto which = Settings::Secret(secret);
    QCOMPARE(Settings::checkPassword(which, value).isEmpty(), accepted);
    Settings settings(iniPath(), nullptr);
    QString error;
    QCOMPARE(settings.setPassword(which, value, &error), accepted);
    QString kept;
    QCOMPARE(settings.password(which, &kept), accepted);
    if (accepted) {
        QCOMPARE(kept, value);
    } else {
        QVERIFY(kept.isEmpty());  // never cut to fit
        QVERIFY(error.contains(QString::number(Settings::maxPasswordLength(which))));
    }
}

void SettingsTest::keyringComesAfterTheEnvironment() {
    MemoryKeyring keyring;
    keyring.stored.insert("device/password", "ring1");
    Settings settings(iniPath(), &keyring);
    QString password;
    QVERIFY(settings.password(Settings::DevicePassword, &password));
    QCOMPARE(password, QString("ring1"));
    QVERIFY(settings.password(Settings::DevicePassword, &password));
    QCOMPARE(keyring.reads, 1);  // kept for the rest of the run

    MemoryKeyring down;
    down.up = false;
    down.stored.insert("device/password", "ring1");
    Settings offline(iniPath(), &down);
    QVERIFY(!offline.password(Settings::DevicePassword, &password));
    QCOMPARE(down.reads, 0);
    QVERIFY(!offline.keyringAvailable());
}

void SettingsTest::tooLongKeyringPasswordIsRefused() {
    MemoryKeyring keyring;
    keyring.stored.insert("device/password", "ninechars");
    Settings settings(iniPath(), &keyring);
    QString password, error;
    QVERIFY(!settings.password(Settings::DevicePassword, &password, &error));
    QVERIFY(password.isEmpty());
    QVERIFY(error.contains("keyring"));
    QVERIFY(!error.contains("ninechars"));
}

void SettingsTest::passwordGivenForTheRunIsKept() {
    qputenv("SCOUTLINE_DEVICE_PASSWORD", "fromenv");
    MemoryKeyring keyring;
    Settings settings(iniPath(), &keyring);
    QString error;
    QVERIFY(settings.setPassword(Settings::DevicePassword, "typed", &error));
    QString password;
    QVERIFY(settings.password(Settings::DevicePassword, &password));
    QCOMPARE(password, QString("typed"));
    QVERIFY(keyring.stored.isEmpty());

    QVERIFY(settings.rememberPassword(Settings::OnvifPassword, "remembered", &error));
    QCOMPARE(keyring.stored.value("onvif/password"), QString("remembered"));
    QVERIFY(!settings.rememberPassword(Settings::DevicePassword, "much too long", &error));
    QVERIFY(!keyring.stored.contains("device/password"));

    Settings noRing(iniPath(), nullptr);
    QVERIFY(!noRing.rememberPassword(Settings::OnvifPassword, "remembered", &error));
    QVERIFY(!error.isEmpty());
}

void SettingsTest::refusedPassword_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("refused");  // the password the camera refused
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<int>("readsAfter");  // keyring reads by the lookup after the refusal
    QTest::newRow("typed") << "typed"
                           << "kept01" << true << 1;
    QTest::newRow("keyring") << "keyring"
                             << "kept01" << true << 0;  // not read again in this run
    QTest::newRow("environment") << "environment"
                                 << "kept01" << false << 0;
    QTest::newRow("late answer for another password") << "typed"
                                                      << "older1" << false << 0;
}

void SettingsTest::refusedPassword() {
    QFETCH(QString, from);
    QFETCH(QString, refused);
    QFETCH(bool, dropped);
    QFETCH(int, readsAfter);
    MemoryKeyring keyring;
    if (from == "keyring") keyring.stored.insert("device/password", "kept01");
    if (from == "environment") qputenv("SCOUTLINE_DEVICE_PASSWORD", "kept01");
    Settings settings(iniPath(), &keyring);
    QString error, password;
    if (from == "typed") QVERIFY(settings.setPassword(Settings::DevicePassword, "kept01", &error));
    QVERIFY(settings.password(Settings::DevicePassword, &password));
    QCOMPARE(password, QString("kept01"));
    QVERIFY(!settings.lastPasswordRefused(Settings::DevicePassword));

    const int reads = keyring.reads;
    settings.passwordRefused(Settings::DevicePassword, refused);
    QCOMPARE(settings.lastPasswordRefused(Settings::DevicePassword), dropped);
    QCOMPARE(settings.password(Settings::DevicePassword, &password, &error), !dropped);
    QCOMPARE(keyring.reads, reads + readsAfter);
    QVERIFY(error.isEmpty());
    if (!dropped) {
        QCOMPARE(password, QString("kept01"));
        return;
    }
    QVERIFY(!settings.lastPasswordRefused(Settings::OnvifPassword));
    // The next password ends the refusal; remembered, it replaces the keyring entry.
    QVERIFY(settings.rememberPassword(Settings::DevicePassword, "new002", &error));
    QVERIFY(!settings.lastPasswordRefused(Settings::DevicePassword));
    QVERIFY(settings.password(Settings::DevicePassword, &password));
    QCOMPARE(password, QString("new002"));
    QCOMPARE(keyring.stored.value("device/password"), QString("new002"));
}

void SettingsTest::noPasswordReachesTheFile() {
    qputenv("SCOUTLINE_ONVIF_PASSWORD", "envOnvifSecret");
    {
        MemoryKeyring keyring;
        Settings settings(iniPath(), &keyring);
        settings.setDeviceUser("root");
        settings.setLogoUrl("https://example.com/");
        QString error, password;
        QVERIFY(settings.setPassword(Settings::DevicePassword, "Dev5ecr", &error));
        QVERIFY(settings.rememberPassword(Settings::OnvifPassword, "ringOnvifSecret", &error));
        QVERIFY(settings.password(Settings::OnvifPassword, &password));
    }
    const QByteArray text = fileBytes();
    QVERIFY(text.contains("user=root"));
    QVERIFY(!text.contains("Dev5ecr"));
    QVERIFY(!text.contains("envOnvifSecret"));
    QVERIFY(!text.contains("ringOnvifSecret"));
    QVERIFY(!text.toLower().contains("password"));
}

void SettingsTest::desktopKeyringWithoutSessionBusAsksNothing() {
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    DesktopKeyring keyring;
    QVERIFY(!keyring.available());
    QString secret, error;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!keyring.read("device/password", &secret));
    QVERIFY(!keyring.write("device/password", "x", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(timer.elapsed() < 1000);
    if (!saved.isNull()) qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "SettingsTest.moc"
