#pragma once
// The program's three settings: the device account, the ONVIF account and the logo's web address.

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

class Keyring;
class QSettings;

class Settings {
    Q_DECLARE_TR_FUNCTIONS(Settings)

public:
    enum Secret { DevicePassword, OnvifPassword };

    // The user's configuration file and the desktop keyring.
    Settings();
    // A given INI file and keyring (null: none); the keyring stays the caller's.
    Settings(const QString& iniPath, Keyring* keyring);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    QString deviceUser() const;
    void setDeviceUser(const QString& user);
    QString onvifUser() const;
    void setOnvifUser(const QString& user);
    QString logoUrl() const;  // empty: the logo opens nothing
    void setLogoUrl(const QString& url);

    // The password of this run: given with setPassword, else from the environment, else from the keyring.
    // False when none is known (the caller asks the user); a refused one leaves a reason in error.
    bool password(Secret which, QString* value, QString* error = nullptr);
    // Keeps the password for this run only. A password that is too long is refused.
    bool setPassword(Secret which, const QString& value, QString* error);
    // Stores the password in the keyring for later runs, and keeps it for this one.
    bool rememberPassword(Secret which, const QString& value, QString* error);
    bool keyringAvailable() const;
    // The camera refused this password. One kept from the dialog or the keyring is dropped, so the next
    // caller asks the user, and the keyring is not read again in this run; one from the environment is
    // the user's explicit choice and stays. A value other than the kept one (a late answer for a
    // password already replaced) changes nothing.
    void passwordRefused(Secret which, const QString& value);
    // True from a refusal until the next password is given for the run.
    bool lastPasswordRefused(Secret which) const;
    // Test hook: another keyring (null: none); it stays the caller's.
    void setKeyring(Keyring* keyring);

    static int maxPasswordLength(Secret which);
    // Empty when the password fits; otherwise the reason it is refused.
    static QString checkPassword(Secret which, const QString& value);

private:
    enum class Source { Environment, Keyring, User };
    struct Known {
        QString value;
        Source source = Source::User;
    };

    bool lookUp(Secret which, Known* found, QString* error);

    std::unique_ptr<QSettings> m_store;
    std::unique_ptr<Keyring> m_ownKeyring;
    Keyring* m_keyring;
    QHash<int, Known> m_known;   // passwords of this run
    QSet<int> m_keyringRefused;  // secrets whose keyring entry a camera refused in this run
    QSet<int> m_refused;         // secrets whose last password a camera refused
};
