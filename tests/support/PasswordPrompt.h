#pragma once
// The password dialog as a user meets it: what it showed when it asked, and an answer with keys.

#include <QCheckBox>
#include <QLabel>
#include <QtTest>
#include <functional>

#include "DialogAnswerer.h"

struct PasswordPrompt {
    QString className;          // of the modal widget that was answered
    bool refusedShown = false;  // the line saying that the camera refused the last password
    QString refusedText;
    int probedBefore = -1;  // what the probe counted when the prompt appeared, before the answer
    bool rememberOffered = false;
    // After the first Return, for answerAndConfirm: whether the dialog stayed open, the reason it showed
    // and whether "remember" was still ticked.
    bool stayedOpen = false;
    QString reasonShown;
    bool rememberTicked = false;

    // Reads the prompt, ticks "remember" when asked to, then types the password and presses Return.
    static DialogAnswerer::Handler answer(PasswordPrompt* seen, const QString& password,
                                          const std::function<int()>& probe = {}, bool remember = false) {
        return [=](QWidget* dialog) { seen->enter(dialog, password, probe, remember); };
    }

    // As answer, and when the dialog stays open to show a reason, notes it, runs whileOpen and presses
    // Return again.
    static DialogAnswerer::Handler answerAndConfirm(PasswordPrompt* seen, const QString& password, bool remember,
                                                    const std::function<void()>& whileOpen = {}) {
        return [=](QWidget* dialog) {
            seen->enter(dialog, password, {}, remember);
            seen->stayedOpen = dialog->isVisible();
            if (!seen->stayedOpen) return;
            if (whileOpen) whileOpen();
            auto* reason = dialog->findChild<QLabel*>(QStringLiteral("reason"));
            if (reason && reason->isVisible()) seen->reasonShown = reason->text();
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("remember"));
            seen->rememberTicked = box && box->isChecked();
            DialogAnswerer::typeAndEnter(QString())(dialog);  // the typed password is still there
        };
    }

private:
    void enter(QWidget* dialog, const QString& password, const std::function<int()>& probe, bool remember) {
        className = QString::fromLatin1(dialog->metaObject()->className());
        if (probe) probedBefore = probe();
        if (auto* line = dialog->findChild<QLabel*>(QStringLiteral("refused"))) {
            refusedShown = line->isVisible();
            refusedText = line->text();
        }
        auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("remember"));
        rememberOffered = box && box->isVisible();
        if (remember && rememberOffered) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        DialogAnswerer::typeAndEnter(password)(dialog);
    }
};
