#pragma once
// Answers modal dialogs as they appear, the way a user would, so that no test waits on one.

#include <QApplication>
#include <QElapsedTimer>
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

    // A dialog still open this long after its answer fails the test and is closed, so that the nested
    // loop of its exec() ends instead of waiting for the ctest time-out.
    static constexpr int kStillOpenMs = 5000;
    // The same for a box held open while paused; a batch's other results may take this long to come.
    static constexpr int kHeldMs = 30000;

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
    // The class name of each modal widget answered, in order.
    QStringList seen() const { return m_seen; }
    int answered() const { return m_answered; }
    // Handlers still queued: dialogs the test expected that have not opened.
    int pending() const { return int(m_handlers.size()); }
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
    // What a modal widget gets when no handler is queued: a message box its first button, a dialog
    // its rejection.
    static void answerAsDefault(QWidget* widget) {
        if (auto* message = qobject_cast<QMessageBox*>(widget)) {
            if (!message->buttons().isEmpty()) message->buttons().first()->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            dialog->reject();
        }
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
        if (!modal) return;
        if (modal != m_open) {
            m_open = modal;
            m_openFor.start();
        }
        if (modal == m_last || m_paused) {
            closeWhenStuck(modal, modal == m_last ? kStillOpenMs : kHeldMs);
            return;
        }
        m_last = modal;
        m_openFor.start();
        answer(modal);
    }

    void answer(QWidget* modal) {
        if (auto* message = qobject_cast<QMessageBox*>(modal))
            m_boxes << message->windowTitle() + QLatin1Char('|') + message->text();
        m_seen << QString::fromLatin1(modal->metaObject()->className());
        ++m_answered;
        if (!m_handlers.isEmpty()) {
            m_handlers.takeFirst()(modal);
        } else {
            answerAsDefault(modal);
        }
    }

    void closeWhenStuck(QWidget* modal, int limitMs) {
        if (m_openFor.elapsed() < limitMs) return;
        const QString what = QStringLiteral("%1 \"%2\" still open %3 ms after it %4; the test closed it")
                                 .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle())
                                 .arg(limitMs)
                                 .arg(modal == m_last ? QStringLiteral("was answered") : QStringLiteral("opened"));
        m_paused = false;
        m_last = modal;
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->done(QDialog::Rejected);
        } else {
            modal->close();
        }
    }

    QTimer m_timer;
    QList<Handler> m_handlers;
    QPointer<QWidget> m_last;  // the last modal widget answered
    QPointer<QWidget> m_open;  // the active modal widget, and how long it has been so
    QElapsedTimer m_openFor;
    QStringList m_boxes;
    QStringList m_seen;
    int m_answered = 0;
    bool m_paused = false;
};
