// The window's event loop while a search of N simulated cameras runs and the table fills: the
// longest gap between two ticks of a 10 ms timer on the GUI thread.
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchCameras.h"
#include "BenchNetwork.h"
#include "ui/Scoutline.h"

namespace {

constexpr int kTickMs = 10;

// Watches the GUI thread: the longest gap between ticks, split at the moment the table is filled.
class StallMeter : public QObject {
public:
    StallMeter() {
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void markFilled() { m_filled = true; }
    double searchStallMs() const { return m_searchStall / 1e6; }
    double fillStallMs() const { return m_fillStall / 1e6; }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 gap = now - m_last;
        m_last = now;
        qint64& worst = m_filled && !m_fillSeen ? m_fillStall : m_searchStall;
        if (m_filled) m_fillSeen = true;  // the first gap after the fill contains it
        worst = std::max(worst, gap);
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_searchStall = 0;
    qint64 m_fillStall = 0;
    bool m_filled = false;
    bool m_fillSeen = false;
};

bool run(int count) {
    SearchCameras cameras;
    if (!startSearchCameras(count, "window", &cameras)) return false;
    Scoutline window;
    window.languageChange(0);
    window.show();
    auto* button = window.findChild<QPushButton*>("SearchBtn");
    QAbstractItemModel* model = window.findChild<QTableView*>("tableView")->model();
    QElapsedTimer total;
    total.start();
    QTest::mouseClick(button, Qt::LeftButton);
    StallMeter meter;  // from the moment the click has been handled
    QObject::connect(model, &QAbstractItemModel::modelReset, &meter, [&] {
        if (model->rowCount() > 0) meter.markFilled();
    });
    while (!button->isEnabled() && total.elapsed() < 120000) QTest::qWait(kTickMs);
    QTest::qWait(5 * kTickMs);  // a few ticks after the fill
    const int rows = model->rowCount();
    std::printf("window_search_time_%d_cameras: %lld ms\n", count, total.elapsed());
    std::printf("window_longest_stall_during_search_%d_cameras: %.1f ms\n", count, meter.searchStallMs());
    std::printf("window_longest_stall_filling_table_%d_cameras: %.1f ms\n", count, meter.fillStallMs());
    std::printf("window_rows_%d_cameras: %d rows\n", count, rows);
    std::fflush(stdout);
    return rows == count;
}

}  // namespace

int main(int argc, char** argv) {
    if (!requirePrivateNetwork()) return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules("default.debug=false\nscoutline.*.debug=false");
    std::printf("window_tick: %d ms\n", kTickMs);
    bool ok = true;
    for (int count : {16, 256}) ok = run(count) && ok;
    return ok ? 0 : 1;
}
