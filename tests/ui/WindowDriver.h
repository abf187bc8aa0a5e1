#pragma once
// The main window as a user drives it in the tests: rows put into its table, check boxes and buttons
// clicked, dialogs answered by a DialogAnswerer, against simulated cameras.

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "DialogAnswerer.h"
#include "ShortTiming.h"
#include "ui/DeviceModel.h"
#include "ui/Scoutline.h"

// Short pauses and probes: a camera that never comes back is given up after about a second.
inline UpgradeTiming windowTestTiming() {
    UpgradeTiming t = shortUpgradeTiming();
    t.probeWaitMs = 20;
    t.probePauseMs = 10;
    return t;
}

// Settings in a fresh folder, no desktop keyring and the simulated cameras' password; Qt's own file
// dialogs. Call before the first window is made.
inline void prepareWindowEnvironment(const QTemporaryDir& config) {
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("SCOUTLINE_DEVICE_PASSWORD", testAccount().password.toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

constexpr int kSearchWaitMs = 60000;  // generous: a search takes a little over 4 s

// Waits until done() holds, at most ms. A message from wrong() ends the wait at once: what arrived is
// not the result awaited. Returns "" when done() held, else what went wrong.
inline QString awaitResult(const std::function<bool()>& done, const std::function<QString()>& wrong, int ms,
                           const QString& awaited) {
    QString failure;
    const bool ended = QTest::qWaitFor(
        [&] {
            if (done()) return true;
            failure = wrong();
            return !failure.isEmpty();
        },
        ms);
    if (ended) return failure;
    return QStringLiteral("%1 did not come within %2 ms").arg(awaited).arg(ms);
}

class WindowDriver {
public:
    // The window as the program opens it: in English, shown.
    explicit WindowDriver(const UpgradeTiming& timing = windowTestTiming()) : m_window(new Scoutline) {
        m_window->setJobTiming(timing);
        m_window->languageChange(0);
        m_window->show();
    }

    Scoutline& window() { return *m_window; }
    bool exposed() { return QTest::qWaitForWindowExposed(m_window.get()); }
    DialogAnswerer& answerer() { return *m_answerer; }
    // For cleanup: every dialog the last answerer was told to expect has opened.
    bool allExpectedOpened() const { return m_answerer->pending() == 0; }
    // A new answerer in place of the last, with no boxes seen and no handler queued.
    DialogAnswerer& newAnswerer() {
        m_answerer = std::make_unique<DialogAnswerer>(1);
        return *m_answerer;
    }

    template <typename T = QWidget>
    T* child(const char* name) const {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        if (!widget) qFatal("no widget %s", name);
        return widget;
    }
    QTableView* table() const { return child<QTableView>("tableView"); }
    DeviceModel* model() const { return qobject_cast<DeviceModel*>(table()->model()); }
    QWidget* content() const { return child("centralWidget"); }
    QString text(const char* label) const { return child<QLabel>(label)->text(); }
    QPushButton* searchButton() const { return child<QPushButton>("SearchBtn"); }

    QString cell(int row, DeviceModel::Column column) const { return model()->index(row, column).data().toString(); }
    QStringList addresses() const {
        QStringList ips;
        for (int row = 0; row < model()->rowCount(); ++row) ips << cell(row, DeviceModel::IpColumn);
        return ips;
    }
    int rowOf(const QString& ip) const { return addresses().indexOf(ip); }

    // The rows a search would have shown, unchecked.
    void showDevices(const QStringList& ips) {
        for (const QString& ip : ips) {
            DeviceRow row;
            row.ip = ip;
            row.type = QStringLiteral("IPC");
            model()->addDevice(row);
        }
        model()->refresh();
    }

    // A click on the row's check box, where the style draws it.
    void clickCheck(int row) {
        QTableView* view = table();
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(model()->index(row, DeviceModel::CheckColumn));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }
    void checkAll() { child<QCheckBox>("all_action")->setCheckState(Qt::Checked); }
    void clickGear(int row) {
        const QRect cell = table()->visualRect(model()->index(row, DeviceModel::SettingColumn));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    // A click on Search, and the wait until the window has shown the list.
    bool search() {
        click("SearchBtn");
        return searchShown();
    }
    bool searchShown() {
        return QTest::qWaitFor([this] { return searchButton()->isEnabled(); }, kSearchWaitMs);
    }

    void click(const char* button) { QTest::mouseClick(child<QAbstractButton>(button), Qt::LeftButton); }
    // Clicks a button that opens a file dialog and answers the dialog with the path.
    void choose(const char* button, const QString& path) {
        m_answerer->expect(DialogAnswerer::chooseFile(path));
        click(button);
    }

    // The colour on screen at the left edge of the row's address cell.
    QColor colourOnScreen(int row) {
        QTableView* view = table();
        const QRect cell = view->visualRect(model()->index(row, DeviceModel::IpColumn));
        const QImage shot = view->viewport()->grab().toImage();
        return shot.pixelColor(cell.left() + 3, cell.center().y());
    }

private:
    std::unique_ptr<DialogAnswerer> m_answerer = std::make_unique<DialogAnswerer>(1);
    std::unique_ptr<Scoutline> m_window;
};
