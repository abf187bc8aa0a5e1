// Searches started from the window's Search button against simulated cameras.
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <mutex>
#include <vector>

#include "QtGuiNetworkMain.h"
#include "ui/Scoutline.h"
#include "SimNetwork.h"
#include "SimSearchCamera.h"

namespace {

constexpr int kSearchWaitMs = 60000;  // a search takes a little over 4 s

// The device lists the window writes to its debug channel, one per search.
class ListLog {
public:
    ListLog() { s_previous = qInstallMessageHandler(&ListLog::handle); }
    ~ListLog() { qInstallMessageHandler(s_previous); }
    static QStringList lists() {
        std::lock_guard<std::mutex> guard(s_mutex);
        return s_lists;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (qstrcmp(context.category, "scoutline.ui") == 0) {
            std::lock_guard<std::mutex> guard(s_mutex);
            s_lists << text;
        } else if (type != QtDebugMsg) {
            s_previous(type, context, text);
        }
    }
    static inline std::mutex s_mutex;
    static inline QStringList s_lists;
    static inline QtMessageHandler s_previous = nullptr;
};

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
    QStringList tableAddresses() const;
    QPushButton* searchButton() const { return m_window->findChild<QPushButton*>("SearchBtn"); }
    void search();

    QTemporaryDir m_config;
    std::unique_ptr<ListLog> m_log;
    std::unique_ptr<Scoutline> m_window;
    std::vector<std::unique_ptr<sim::SimSearchCamera>> m_cameras;
};

void WindowSearchTest::initTestCase() {
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    m_log = std::make_unique<ListLog>();
}

void WindowSearchTest::init() {
    m_window = std::make_unique<Scoutline>();
    m_window->languageChange(0);
    m_window->show();
    // Inside the namespace the only local address is loopback.
    QCOMPARE(m_window->findChild<QComboBox*>("IPSel")->currentText(), QStringLiteral("127.0.0.1"));
}

void WindowSearchTest::cleanup() {
    m_window.reset();
    m_cameras.clear();
}

void WindowSearchTest::addCameras(int count) {
    for (int i = 0; i < count; ++i) {
        const std::string address = sim::cameraAddress(int(m_cameras.size()));
        m_cameras.push_back(std::make_unique<sim::SimSearchCamera>(address, "Cam-" + address, "Platform-" + address));
        QVERIFY(m_cameras.back()->start());
    }
}

QStringList WindowSearchTest::tableAddresses() const {
    QAbstractItemModel* model = m_window->findChild<QTableView*>("tableView")->model();
    QStringList addresses;
    for (int row = 0; row < model->rowCount(); ++row) addresses << model->index(row, 1).data().toString();
    return addresses;
}

// Clicks Search and waits until the window has shown the result.
void WindowSearchTest::search() {
    const int before = ListLog::lists().size();
    QTest::mouseClick(searchButton(), Qt::LeftButton);
    QVERIFY(!searchButton()->isEnabled());
    QVERIFY(m_window->findChild<QLabel*>("loading")->isVisible());
    QCOMPARE(m_window->findChild<QLabel*>("loading")->movie()->state(), QMovie::Running);
    QCOMPARE(m_window->findChild<QTableView*>("tableView")->model()->rowCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(searchButton()->isEnabled(), kSearchWaitMs);
    QCOMPARE(ListLog::lists().size(), before + 1);
    QVERIFY(!m_window->findChild<QLabel*>("loading")->isVisible());
    QCOMPARE(m_window->findChild<QLabel*>("loading")->movie()->state(), QMovie::NotRunning);
}

void WindowSearchTest::fillsTheTableInTheListsOrder() {
    addCameras(4);
    search();
    const QStringList rows = tableAddresses();
    QCOMPARE(rows.size(), 4);
    // Rows follow the coordinator's list as the window logged it.
    const QString list = ListLog::lists().last();
    int last = -1;
    for (const QString& address : rows) {
        const int at = list.indexOf(QStringLiteral("IP=%1\\n").arg(address));
        QVERIFY2(at > last, qPrintable(list));
        last = at;
    }
    QAbstractItemModel* model = m_window->findChild<QTableView*>("tableView")->model();
    for (int row = 0; row < rows.size(); ++row) {
        QCOMPARE(model->index(row, 2).data().toString(), QStringLiteral("Cam-") + rows[row]);
        QCOMPARE(model->index(row, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }
}

void WindowSearchTest::findingNothingLeavesAnEmptyTable() {
    search();
    QVERIFY(tableAddresses().isEmpty());
}

void WindowSearchTest::secondSearchReplacesTheList() {
    addCameras(3);
    search();
    QCOMPARE(tableAddresses().size(), 3);
    m_cameras.erase(m_cameras.begin());
    search();
    QStringList rows = tableAddresses();
    rows.sort();
    QCOMPARE(rows, QStringList({QString::fromStdString(sim::cameraAddress(1)),
                                QString::fromStdString(sim::cameraAddress(2))}));
}

// Closing the window while the search waits in its quiet window ends the search at once: a
// camera that answers later is never asked, and the text search never sends its request.
void WindowSearchTest::closingDuringASearchStopsIt() {
    addCameras(2);
    sim::DiscoveryOptions late;
    late.delayMs = 1500;
    m_cameras[1]->discovery.setOptions(late);
    QTest::mouseClick(searchButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_cameras[0]->camera.snapshot().connectionsAccepted > 0, kSearchWaitMs);
    m_window.reset();
    QTest::qWait(late.delayMs + 500);
    QCOMPARE(m_cameras[1]->camera.snapshot().connectionsAccepted, 0);
    for (const auto& camera : m_cameras) QVERIFY(camera->textSearch.snapshot().requests.empty());
}

SCOUTLINE_QTEST_NET_GUI_MAIN(WindowSearchTest)
#include "window_search_test.moc"
