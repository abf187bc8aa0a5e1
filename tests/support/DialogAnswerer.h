#pragma once
// Answers modal dialogs as they appear, the way a user would, so that no test waits on one.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <functional>

class DialogAnswerer : public QObject {
public:
    using Handler = std::function<void(QWidget*)>;

    // Every intervalMs the active modal widget, when it is new, is given to the next queued handler,
    // or else closed as its default: a message box by its first button.
    explicit DialogAnswerer(int intervalMs = 20) {
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    void expect(Handler handler) { m_handlers.append(std::move(handler)); }

    // "title|text" of each message box seen, in order.
    QStringList boxes() const { return m_boxes; }
    int answered() const { return m_answered; }
    // Holds new boxes open while paused (results may arrive behind them).
    void setPaused(bool paused) { m_paused = paused; }

    // Handlers for the usual answers.
    static void clickButton(QWidget* box, QMessageBox::StandardButton which) {
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            if (QAbstractButton* button = message->button(which)) button->click();
        }
    }
    static Handler chooseFile(const QString& path) {
        return [path](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog) return;
            dialog->selectFile(path);
            // The name field accepts what a user types; Enter confirms it.
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
        };
    }
    static Handler cancel() {
        return [](QWidget* widget) {
            if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
        };
    }
    static Handler typeAndEnter(const QString& text) {
        return [text](QWidget* widget) {
            auto* edit = widget->findChild<QLineEdit*>();
            if (edit) QTest::keyClicks(edit, text);
            QTest::keyClick(edit ? static_cast<QWidget*>(edit) : widget, Qt::Key_Return);
        };
    }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last || m_paused) return;
        m_last = modal;
        if (auto* message = qobject_cast<QMessageBox*>(modal))
            m_boxes << message->windowTitle() + QLatin1Char('|') + message->text();
        ++m_answered;
        if (!m_handlers.isEmpty()) {
            m_handlers.takeFirst()(modal);
        } else if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            if (!message->buttons().isEmpty()) message->buttons().first()->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    }

    QTimer m_timer;
    QList<Handler> m_handlers;
    QPointer<QWidget> m_last;
    QStringList m_boxes;
    int m_answered = 0;
    bool m_paused = false;
};
