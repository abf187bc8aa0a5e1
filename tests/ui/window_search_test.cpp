// Searches started from the window's Search button against simulated cameras.
#include <QComboBox>
#include <QLabel>
#include <QMovie>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "CategoryLog.h"
#include "QtGuiNetworkMain.h"
#include "SimNetwork.h"
#include "SimSearchCamera.h"
#include "WindowDriver.h"

namespace {

// The lines of the toolkit's debug output: the search writes its list, then the window the list it shows.
struct DebugOutput {
    static constexpr const char* category = "default";
};
using ListLog = CategoryLog<DebugOutput>;

}  // namespace

class WindowSearchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fillsTheTableInTheListsOrder();
    void findingNothingLeavesAnEmptyTable();
    void secondSearchReplacesTheList();
    void closingDuringASearchStopsIt();

private:
    void addCameras(int count);
    void search();

    QTemporaryDir m_config;
    std::unique_ptr<ListLog> m_log;
    std::unique_ptr<WindowDriver> m_driver;
    std::vector<std::unique_ptr<sim::SimSearchCamera>> m_cameras;
};

void WindowSearchTest::initTestCase() {
    QVERIFY(m_config.isValid());
    prepareWindowEnvironment(m_config);
    m_log = std::make_unique<ListLog>();
}

void WindowSearchTest::init() {
    m_driver = std::make_unique<WindowDriver>();
    // Inside the namespace the only local address is loopback.
    QCOMPARE(m_driver->child<QComboBox>("IPSel")->currentText(), QStringLiteral("127.0.0.1"));
}

void WindowSearchTest::cleanup() {
    m_driver.reset();
    m_cameras.clear();
}

void WindowSearchTest::addCameras(int count) {
    for (int i = 0; i < count; ++i) {
        const std::string address = sim::cameraAddress(int(m_cameras.size()));
        m_cameras.push_back(std::make_unique<sim::SimSearchCamera>(address, "Cam-" + address, "Platform-" + address));
        QVERIFY(m_cameras.back()->start());
    }
}

// Clicks Search and waits until the window has shown the result. Only the button waits for the
// search: the rest of the window stays usable.
void WindowSearchTest::search() {
    const int before = ListLog::lines().size();
    m_driver->click("SearchBtn");
    QVERIFY(!m_driver->searchButton()->isEnabled());
    for (const char* name : {"btn_close", "enBtn", "zhBtn", "tableView", "all_action"})
        QVERIFY2(m_driver->child(name)->isEnabled(), name);
    auto* loading = m_driver->child<QLabel>("loading");
    QVERIFY(loading->isVisible());
    QCOMPARE(loading->movie()->state(), QMovie::Running);
    QCOMPARE(m_driver->model()->rowCount(), 0);
    QVERIFY(m_driver->searchShown());
    // The search's list, then the window's own line of the same list.
    const QStringList lines = ListLog::lines().mid(before);
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join('\n')));
    QVERIFY(lines.last().startsWith(QLatin1Char('(')));
    QCOMPARE(lines.last(), lines.at(lines.size() - 2));
    QVERIFY(!loading->isVisible());
    QCOMPARE(loading->movie()->state(), QMovie::NotRunning);
}

void WindowSearchTest::fillsTheTableInTheListsOrder() {
    addCameras(4);
    search();
    const QStringList rows = m_driver->addresses();
    QCOMPARE(rows.size(), 4);
    // Rows follow the coordinator's list as the window logged it.
    const QString list = ListLog::lines().last();
    int last = -1;
    for (const QString& address : rows) {
        const int at = list.indexOf(QStringLiteral("IP=%1\\n").arg(address));
        QVERIFY2(at > last, qPrintable(list));
        last = at;
    }
    DeviceModel* model = m_driver->model();
    for (int row = 0; row < rows.size(); ++row) {
        QCOMPARE(m_driver->cell(row, DeviceModel::TypeColumn), QStringLiteral("Cam-") + rows[row]);
        QCOMPARE(model->index(row, DeviceModel::CheckColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }
}

void WindowSearchTest::findingNothingLeavesAnEmptyTable() {
    search();
    QVERIFY(m_driver->addresses().isEmpty());
}

void WindowSearchTest::secondSearchReplacesTheList() {
    addCameras(3);
    search();
    QCOMPARE(m_driver->addresses().size(), 3);
    m_cameras.erase(m_cameras.begin());
    search();
    QStringList rows = m_driver->addresses();
    rows.sort();
    QCOMPARE(rows, QStringList(
                       {QString::fromStdString(sim::cameraAddress(1)), QString::fromStdString(sim::cameraAddress(2))}));
}

// Closing the window while the search waits in its quiet window ends the search at once: a
// camera that answers later is never asked, and the text search never sends its request.
void WindowSearchTest::closingDuringASearchStopsIt() {
    addCameras(2);
    sim::DiscoveryOptions late;
    late.delayMs = 1500;
    m_cameras[1]->discovery.setOptions(late);
    m_driver->click("SearchBtn");
    const QString asked = awaitResult([this] { return m_cameras[0]->camera.snapshot().connectionsAccepted > 0; },
                                      [this] {
                                          return m_driver->searchButton()->isEnabled()
                                                     ? QStringLiteral("the search ended without asking the camera")
                                                     : QString();
                                      },
                                      kSearchWaitMs, "the first camera's connection");
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    m_driver.reset();
    QTest::qWait(late.delayMs + 500);
    QCOMPARE(m_cameras[1]->camera.snapshot().connectionsAccepted, 0);
    for (const auto& camera : m_cameras) QVERIFY(camera->textSearch.snapshot().requests.empty());
}

SCOUTLINE_QTEST_NET_GUI_MAIN(WindowSearchTest)
#include "window_search_test.moc"
