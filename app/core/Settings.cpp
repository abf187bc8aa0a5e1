#include "Settings.h"

#include <camwire/ProtocolRecords.h>

#include <QSettings>

#include "DesktopKeyring.h"
#include "Text8Bit.h"

namespace {

const QString kDeviceUserKey = QStringLiteral("device/user");
const QString kOnvifUserKey = QStringLiteral("onvif/user");
const QString kLogoUrlKey = QStringLiteral("web/logoUrl");
const QString kDefaultUser = QStringLiteral("admin");
constexpr int kOnvifPasswordLimit = 63;

struct SecretKind {
    const char* environment;
    const char* keyringKey;
    int limit;  // bytes of the form that goes on the wire
};

SecretKind kindOf(Settings::Secret which) {
    if (which == Settings::DevicePassword)
        return {"SCOUTLINE_DEVICE_PASSWORD", "device/password", camwire::kMaxAccountText};
    return {"SCOUTLINE_ONVIF_PASSWORD", "onvif/password", kOnvifPasswordLimit};
}

// The device password travels in the local 8-bit code page, the ONVIF one in UTF-8.
int wireLength(Settings::Secret which, const QString& value) {
    return which == Settings::DevicePassword ? Text8Bit::local(value).size() : value.toUtf8().size();
}

}  // namespace

Settings::Settings()
    : m_store(new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Scoutline"),
                           QStringLiteral("scoutline"))),
      m_ownKeyring(new DesktopKeyring),
      m_keyring(m_ownKeyring.get()) {}

Settings::Settings(const QString& iniPath, Keyring* keyring)
    : m_store(new QSettings(iniPath, QSettings::IniFormat)), m_keyring(keyring) {}

Settings::~Settings() = default;

QString Settings::deviceUser() const { return m_store->value(kDeviceUserKey, kDefaultUser).toString(); }

void Settings::setDeviceUser(const QString& user) { m_store->setValue(kDeviceUserKey, user); }

QString Settings::onvifUser() const { return m_store->value(kOnvifUserKey, kDefaultUser).toString(); }

void Settings::setOnvifUser(const QString& user) { m_store->setValue(kOnvifUserKey, user); }

QString Settings::logoUrl() const { return m_store->value(kLogoUrlKey).toString(); }

void Settings::setLogoUrl(const QString& url) { m_store->setValue(kLogoUrlKey, url); }

bool Settings::password(Secret which, QString* value, QString* error) {
    auto known = m_known.constFind(which);
    if (known == m_known.constEnd()) {
        Known found;
        QString reason;
        if (!lookUp(which, &found, &reason)) {
            if (error) *error = reason;
            return false;
        }
        known = m_known.insert(which, found);
    }
    *value = known->value;
    return true;
}

bool Settings::lookUp(Secret which, Known* found, QString* error) {
    const SecretKind kind = kindOf(which);
    QString origin;
    if (qEnvironmentVariableIsSet(kind.environment)) {
        *found = {qEnvironmentVariable(kind.environment), Source::Environment};
        origin = tr("the environment variable %1").arg(QLatin1String(kind.environment));
    } else if (!m_keyringRefused.contains(which) && keyringAvailable() &&
               m_keyring->read(QLatin1String(kind.keyringKey), &found->value)) {
        found->source = Source::Keyring;
        origin = tr("the keyring");
    } else {
        return false;
    }
    const QString reason = checkPassword(which, found->value);
    if (reason.isEmpty()) return true;
    found->value.clear();
    *error = tr("%1 It was not used (taken from %2).").arg(reason, origin);
    return false;
}

bool Settings::setPassword(Secret which, const QString& value, QString* error) {
    const QString reason = checkPassword(which, value);
    if (!reason.isEmpty()) {
        *error = reason;
        return false;
    }
    m_known.insert(which, {value, Source::User});
    m_refused.remove(which);
    return true;
}

bool Settings::rememberPassword(Secret which, const QString& value, QString* error) {
    if (!setPassword(which, value, error)) return false;
    if (!m_keyring) {
        *error = tr("No keyring is available.");
        return false;
    }
    return m_keyring->write(QLatin1String(kindOf(which).keyringKey), value, error);
}

bool Settings::keyringAvailable() const { return m_keyring && m_keyring->available(); }

void Settings::passwordRefused(Secret which, const QString& value) {
    const auto known = m_known.constFind(which);
    if (known == m_known.constEnd() || known->value != value || known->source == Source::Environment) return;
    if (known->source == Source::Keyring) m_keyringRefused.insert(which);
    m_known.erase(known);
    m_refused.insert(which);
}

bool Settings::lastPasswordRefused(Secret which) const { return m_refused.contains(which); }

void Settings::setKeyring(Keyring* keyring) { m_keyring = keyring; }

int Settings::maxPasswordLength(Secret which) { return kindOf(which).limit; }

QString Settings::checkPassword(Secret which, const QString& value) {
    const int limit = maxPasswordLength(which);
    if (wireLength(which, value) <= limit) return QString();
    return which == DevicePassword
               ? tr("The device password is too long: at most %1 characters are allowed.").arg(limit)
               : tr("The ONVIF password is too long: at most %1 characters are allowed.").arg(limit);
}
