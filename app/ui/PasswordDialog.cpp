#include "PasswordDialog.h"

#include "InputBlock.h"

PasswordDialog::PasswordDialog(Settings& settings, Settings::Secret which, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_which(which) {
    m_ui.setupUi(this);
    const bool device = which == Settings::DevicePassword;
    m_ui.prompt->setText(device ? tr("Password of the camera account \"%1\":").arg(settings.deviceUser())
                                : tr("Password of the ONVIF account \"%1\":").arg(settings.onvifUser()));
    m_ui.password->setMaxLength(Settings::maxPasswordLength(which));
    m_ui.remember->setVisible(settings.keyringAvailable());
    m_ui.refused->setVisible(settings.lastPasswordRefused(which));
    m_ui.reason->hide();
    // Buttons of the box's own kinds take their texts from a catalogue the program does not load, and
    // take them again at every language change.
    m_ui.buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_ui.buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    fitHeight();
}

bool PasswordDialog::obtain(Settings& settings, Settings::Secret which, QWidget* parent, QString* password) {
    QString reason;
    bool known;
    {
        const InputBlock block(parent ? parent->window() : nullptr);
        known = settings.password(which, password, &reason);
    }
    if (known) return true;
    PasswordDialog dialog(settings, which, parent);
    if (!reason.isEmpty()) dialog.showReason(reason);
    if (dialog.exec() != QDialog::Accepted) return false;
    return settings.password(which, password);
}

void PasswordDialog::accept() {
    const QString value = m_ui.password->text();
    QString reason;
    bool kept;
    if (!m_ui.remember->isHidden() && m_ui.remember->isChecked()) {
        const InputBlock block(this);
        kept = m_settings.rememberPassword(m_which, value, &reason);
    } else {
        kept = m_settings.setPassword(m_which, value, &reason);
    }
    if (kept) {
        QDialog::accept();
        return;
    }
    showReason(reason);
    // A keyring that refuses the write still leaves the password kept for this run: OK goes on.
    QString known;
    if (m_settings.password(m_which, &known)) QDialog::accept();
}

void PasswordDialog::showReason(const QString& reason) {
    m_ui.reason->setText(reason);
    m_ui.reason->show();
    fitHeight();
}

// The layout does not grow the dialog for wrapped lines; the form's height is only where it starts.
void PasswordDialog::fitHeight() {
    ensurePolished();
    const int needed = heightForWidth(width());
    if (needed > height()) resize(width(), needed);
}
