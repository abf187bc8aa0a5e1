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
    // For answerAndRead, after the Return: whether the dialog stayed open and the reason its line holds.
    bool stayedOpen = false;
    QString reasonShown;

    // Reads the prompt, ticks "remember" when asked to, then types the password and presses Return.
    static DialogAnswerer::Handler answer(PasswordPrompt* seen, const QString& password,
                                          const std::function<int()>& probe = {}, bool remember = false) {
        return [=](QWidget* dialog) { seen->enter(dialog, password, probe, remember); };
    }

    // As answer, then notes whether the dialog stayed open and the reason it shows.
    static DialogAnswerer::Handler answerAndRead(PasswordPrompt* seen, const QString& password, bool remember) {
        return [=](QWidget* dialog) {
            seen->enter(dialog, password, {}, remember);
            seen->stayedOpen = dialog->isVisible();
            auto* reason = dialog->findChild<QLabel*>(QStringLiteral("reason"));
            if (reason && !reason->isHidden()) seen->reasonShown = reason->text();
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
