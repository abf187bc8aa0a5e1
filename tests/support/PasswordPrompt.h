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

    // Reads the prompt, ticks "remember" when asked to, then types the password and presses Return.
    static DialogAnswerer::Handler answer(PasswordPrompt* seen, const QString& password,
                                          const std::function<int()>& probe = {}, bool remember = false) {
        return [=](QWidget* dialog) {
            seen->className = QString::fromLatin1(dialog->metaObject()->className());
            if (probe) seen->probedBefore = probe();
            if (auto* line = dialog->findChild<QLabel*>(QStringLiteral("refused"))) {
                seen->refusedShown = line->isVisible();
                seen->refusedText = line->text();
            }
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("remember"));
            if (remember && box) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            DialogAnswerer::typeAndEnter(password)(dialog);
        };
    }
};
