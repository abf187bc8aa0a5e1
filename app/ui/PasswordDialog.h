#pragma once

#include <QDialog>

#include "core/Settings.h"
#include "ui_PasswordDialog.h"

// Asks for a password that no setting holds yet, or again after a camera refused the last one; keeps
// it for this run and, when the user asks and a keyring exists, stores it there for later runs.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(Settings& settings, Settings::Secret which, QWidget* parent = nullptr);

    // The password of this run: the known one, else the one the user enters now. False when the
    // user cancels. The parent's window takes no click or key while the keyring is read.
    static bool obtain(Settings& settings, Settings::Secret which, QWidget* parent, QString* password);

public slots:
    void accept() override;

private:
    void showReason(const QString& reason);
    void fitHeight();

    Ui::PasswordDialog m_ui;
    Settings& m_settings;
    Settings::Secret m_which;
};
