#include "PasswordDialog.h"

PasswordDialog::PasswordDialog(Settings& settings, Settings::Secret which, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_which(which) {
    m_ui.setupUi(this);
    const bool device = which == Settings::DevicePassword;
    m_ui.prompt->setText(device ? tr("Password of the camera account \"%1\":").arg(settings.deviceUser())
                                : tr("Password of the ONVIF account \"%1\":").arg(settings.onvifUser()));
    m_ui.password->setMaxLength(Settings::maxPasswordLength(which));
    m_ui.remember->setVisible(settings.keyringAvailable());
    m_ui.reason->hide();
}

bool PasswordDialog::obtain(Settings& settings, Settings::Secret which, QWidget* parent, QString* password) {
    QString reason;
    if (settings.password(which, password, &reason)) return true;
    PasswordDialog dialog(settings, which, parent);
    if (!reason.isEmpty()) {
        dialog.m_ui.reason->setText(reason);
        dialog.m_ui.reason->show();
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    return settings.password(which, password);
}

void PasswordDialog::accept() {
    const QString value = m_ui.password->text();
    QString reason;
    const bool kept = !m_ui.remember->isHidden() && m_ui.remember->isChecked()
                          ? m_settings.rememberPassword(m_which, value, &reason)
                          : m_settings.setPassword(m_which, value, &reason);
    // A keyring that refuses still leaves the password kept for this run.
    QString known;
    if (!kept && !m_settings.password(m_which, &known)) {
        m_ui.reason->setText(reason);
        m_ui.reason->show();
        return;
    }
    QDialog::accept();
}
