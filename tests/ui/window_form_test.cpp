// The main window as built: its form, its set-up, language switching and its own buttons.
#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMetaMethod>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "WindowDriver.h"

namespace {

struct WidgetRow {
    const char* name;
    const char* className;
    const char* parent;
    QRect geometry;
    const char* english;  // nullptr: the widget has no text
    const char* chinese;
};

// Creation order, parents, geometry and texts of every widget of the form.
const WidgetRow kWidgets[] = {
    {"groupBox", "QGroupBox", "centralWidget", {10, 40, 581, 431}, "Devices", "设备列表"},
    {"IPSel", "QComboBox", "groupBox", {10, 30, 151, 22}, nullptr, nullptr},
    {"ProtocolSel", "QComboBox", "groupBox", {440, 30, 141, 22}, nullptr, nullptr},
    {"SearchBtn", "QPushButton", "groupBox", {170, 30, 75, 23}, "Search", "搜索"},
    {"tableView", "QTableView", "groupBox", {10, 80, 561, 261}, nullptr, nullptr},
    {"loading", "QLabel", "groupBox", {260, 30, 31, 21}, "", ""},
    {"all_action", "QCheckBox", "groupBox", {14, 88, 21, 21}, "", ""},
    {"updateButton", "QToolButton", "groupBox", {10, 360, 101, 31}, "Upgrade", "升级"},
    {"update_action", "QPushButton", "groupBox", {130, 360, 91, 31}, "Start", "确认"},
    {"update_file_name", "QLabel", "groupBox", {240, 340, 241, 81}, "", ""},
    {"upgrateAlert", "QWidget", "groupBox", {20, 250, 411, 80}, nullptr, nullptr},
    {"label_2", "QLabel", "upgrateAlert", {10, 20, 111, 31}, "Devices", "设备列表"},
    {"upgrateDevicesNum", "QLabel", "upgrateAlert", {130, 21, 31, 31}, "0", "0"},
    {"label_5", "QLabel", "upgrateAlert", {160, 25, 81, 21}, "Success:", "成功："},
    {"label_6", "QLabel", "upgrateAlert", {290, 25, 81, 21}, "Fail:", "失败："},
    {"successNum", "QLabel", "upgrateAlert", {250, 25, 41, 21}, "0", "0"},
    {"failNum", "QLabel", "upgrateAlert", {380, 25, 41, 21}, "0", "0"},
    {"progressBar", "QProgressBar", "upgrateAlert", {0, 60, 411, 23}, nullptr, nullptr},
    {"importButton", "QToolButton", "groupBox", {10, 400, 101, 31}, "Import Profile", "导入配置文件"},
    {"btn_logo", "QPushButton", "groupBox", {500, 380, 75, 46}, "", ""},
    {"label", "QLabel", "centralWidget", {110, 20, 81, 21}, "Language", "语言"},
    {"backup_file_name", "QLabel", "centralWidget", {630, 450, 251, 31}, "", ""},
    {"backupButton", "QToolButton", "centralWidget", {660, 390, 41, 31}, "...", "..."},
    {"backup_action", "QPushButton", "centralWidget", {630, 410, 75, 31}, "backup", "备份"},
    {"enBtn", "QToolButton", "centralWidget", {207, 20, 26, 26}, "", ""},
    {"zhBtn", "QToolButton", "centralWidget", {237, 20, 26, 26}, "", ""},
    {"version", "QLabel", "centralWidget", {270, 20, 61, 21}, "v1.0.15", "v1.0.15"},
    {"tag", "QLabel", "centralWidget", {350, 20, 161, 21}, "(Product Version)", "(生产版本)"},
    {"searchResult", "QPlainTextEdit", "centralWidget", {710, 30, 301, 351}, nullptr, nullptr},
    {"btn_min", "QPushButton", "centralWidget", {506, 26, 20, 16}, "", ""},
    {"btn_close", "QPushButton", "centralWidget", {550, 30, 22, 11}, "", ""},
};

// The window's own signal and slots, in meta-object order; the unconnected test slots are left out.
const struct {
    const char* signature;
    QMetaMethod::MethodType type;
} kMethods[] = {
    {"search(QString,int)", QMetaMethod::Signal},
    {"on_all_action_stateChanged(int)", QMetaMethod::Slot},
    {"on_updateButton_clicked()", QMetaMethod::Slot},
    {"on_update_action_clicked()", QMetaMethod::Slot},
    {"on_importButton_clicked()", QMetaMethod::Slot},
    {"FinishUpload(int,int)", QMetaMethod::Slot},
    {"getSystemClick(int)", QMetaMethod::Slot},
    {"on_backupButton_clicked()", QMetaMethod::Slot},
    {"on_backup_action_clicked()", QMetaMethod::Slot},
    {"languageChange(int)", QMetaMethod::Slot},
    {"on_enBtn_clicked()", QMetaMethod::Slot},
    {"on_zhBtn_clicked()", QMetaMethod::Slot},
    {"on_btn_min_clicked()", QMetaMethod::Slot},
    {"on_btn_close_clicked()", QMetaMethod::Slot},
    {"on_btn_logo_clicked()", QMetaMethod::Slot},
    {"on_SearchBtn_clicked()", QMetaMethod::Slot},
    {"setTabelToShowList()", QMetaMethod::Slot},
};

QString textOf(QWidget* widget) {
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    return QString();
}

QStringList childNames(QWidget* parent) {
    QStringList names;
    for (QObject* child : parent->children())
        if (child->isWidgetType() && !child->objectName().startsWith(QLatin1String("qt_")))
            names << child->objectName();
    return names;
}

}  // namespace

class WindowFormTest : public QObject {
    Q_OBJECT

public slots:
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void widgets_data();
    void widgets();
    void creationOrder();
    void windowSetUp();
    void fonts();
    void methodOrder();
    void roundedShape_data();
    void roundedShape();
    void protocolSelectorAfterEachRetranslation();
    void opensInEnglishWhateverTheSystemLanguage();
    void languageSwitchRepeatsAndUnknownValues();
    void allRowsBox_data();
    void allRowsBox();
    void draggingWithAnyButton_data();
    void draggingWithAnyButton();
    void minimiseButton();
    void closeButtonEndsTheEventLoop();
    void logoOpensTheConfiguredAddressOnly();

private:
    void setLanguage(int language) { m_window->languageChange(language); }

    QTemporaryDir m_config;
    std::unique_ptr<WindowDriver> m_driver;
    Scoutline* m_window = nullptr;
    QList<QUrl> m_opened;
};

void WindowFormTest::initTestCase() {
    QVERIFY(m_config.isValid());
    prepareWindowEnvironment(m_config);
    m_driver = std::make_unique<WindowDriver>();
    m_window = &m_driver->window();
    QVERIFY(m_driver->exposed());
}

void WindowFormTest::cleanupTestCase() { m_driver.reset(); }

void WindowFormTest::widgets_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("language");
    for (int i = 0; i < int(std::size(kWidgets)); ++i) {
        QTest::addRow("%s en", kWidgets[i].name) << i << 0;
        QTest::addRow("%s zh", kWidgets[i].name) << i << 1;
    }
}

void WindowFormTest::widgets() {
    QFETCH(int, row);
    QFETCH(int, language);
    const WidgetRow& expected = kWidgets[row];
    setLanguage(language);
    QWidget* widget = m_driver->child(expected.name);
    QVERIFY2(widget, expected.name);
    QCOMPARE(widget->metaObject()->className(), expected.className);
    QCOMPARE(widget->parentWidget()->objectName(), QString::fromLatin1(expected.parent));
    QCOMPARE(widget->geometry(), expected.geometry);
    if (expected.english) {
        QCOMPARE(textOf(widget), QString::fromUtf8(language == 0 ? expected.english : expected.chinese));
    }
    setLanguage(0);
}

// Creation order is the stacking order: all_action lies above the table, the panel above it too.
void WindowFormTest::creationOrder() {
    QStringList expected[3];
    const char* parents[] = {"centralWidget", "groupBox", "upgrateAlert"};
    for (const WidgetRow& row : kWidgets)
        for (int p = 0; p < 3; ++p)
            if (!qstrcmp(row.parent, parents[p])) expected[p] << QLatin1String(row.name);
    for (int p = 0; p < 3; ++p) QCOMPARE(childNames(m_driver->child(parents[p])), expected[p]);
    QCOMPARE(m_window->centralWidget(), m_driver->child("centralWidget"));
}

void WindowFormTest::windowSetUp() {
    QCOMPARE(m_window->objectName(), QStringLiteral("ScoutlineClass"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Scoutline"));
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(m_window->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(m_window->size(), QSize(600, 500));
    QCOMPARE(m_window->minimumSize(), QSize(600, 500));
    QCOMPARE(m_window->maximumSize(), QSize(600, 500));
    QCOMPARE(m_window->styleSheet(), QStringLiteral("background-color: rgb(61, 61, 61);\n"));

    const QString table = m_driver->child("tableView")->styleSheet();
    QCOMPARE(table.size(), 294);
    QCOMPARE(table.toUtf8().size(), 308);
    QVERIFY(table.startsWith(QLatin1String("\nQHeaderView::section,QTableCornerButton:section{ \n    \n\tfont: 11pt")));
    QVERIFY(table.contains(QString::fromUtf8("QTableView::item{  /** 每个单元格设置 */\n")));
    QCOMPARE(m_driver->child("btn_close")->minimumSize(), QSize(20, 10));
    QCOMPARE(m_driver->child("btn_close")->maximumSize(), QSize(40, 20));
    QCOMPARE(m_driver->child("enBtn")->cursor().shape(), Qt::PointingHandCursor);

    QVERIFY(m_driver->child("upgrateAlert")->isHidden());
    QVERIFY(m_driver->child("update_action")->isHidden());
    QVERIFY(m_driver->child("ProtocolSel")->isHidden());
    auto* progress = m_driver->child<QProgressBar>("progressBar");
    QCOMPARE(progress->maximum(), 0);
    QVERIFY(!progress->isTextVisible());

    auto* view = m_driver->child<QTableView>("tableView");
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(view->verticalHeader()->isHidden());
    QVERIFY(view->alternatingRowColors());
    QVERIFY(view->hasMouseTracking());
    QVERIFY(view->itemDelegateForColumn(3));
    QCOMPARE(view->model()->columnCount(), 4);
    const int widths[] = {30, 180, 180, 40};
    for (int column = 0; column < 3; ++column) QCOMPARE(view->columnWidth(column), widths[column]);
    QCOMPARE(view->horizontalHeader()->height(), 35);
    QVERIFY(view->horizontalHeader()->stretchLastSection());
    QCOMPARE(view->horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    QVERIFY(!view->horizontalHeader()->highlightSections());
}

void WindowFormTest::fonts() {
    const QStringList withoutFont = {"centralWidget", "btn_logo", "btn_min", "btn_close"};
    for (QWidget* widget : m_window->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_"))) continue;
        if (widget->parentWidget()->inherits("QComboBox")) continue;
        const bool set = widget->testAttribute(Qt::WA_SetFont);
        QVERIFY2(set != withoutFont.contains(widget->objectName()), qPrintable(widget->objectName()));
        if (set) {
            QCOMPARE(widget->font().family(), QStringLiteral("Calibri"));
            QCOMPARE(widget->font().pointSize(), 11);
        }
    }
}

void WindowFormTest::methodOrder() {
    const QMetaObject& meta = Scoutline::staticMetaObject;
    QStringList expected, actual;
    for (const auto& method : kMethods) expected << QLatin1String(method.signature);
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        actual << QString::fromLatin1(meta.method(i).methodSignature());
    QCOMPARE(actual, expected);
    for (int i = 0; i < int(std::size(kMethods)); ++i)
        QCOMPARE(meta.method(meta.methodOffset() + i).methodType(), kMethods[i].type);
}

void WindowFormTest::roundedShape_data() {
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QColor>("colour");  // invalid: the outline, a grey darker than the fill
    const QColor fill(61, 61, 61);
    const QColor outline;
    QTest::newRow("top left corner") << QPoint(0, 0) << 0 << QColor();
    QTest::newRow("top right corner") << QPoint(599, 0) << 0 << QColor();
    QTest::newRow("bottom left corner") << QPoint(0, 499) << 0 << QColor();
    QTest::newRow("bottom right corner") << QPoint(599, 499) << 0 << QColor();
    QTest::newRow("outside the arc") << QPoint(1, 1) << 0 << QColor();
    QTest::newRow("top edge") << QPoint(300, 0) << 255 << outline;
    QTest::newRow("left edge") << QPoint(0, 250) << 255 << outline;
    QTest::newRow("right edge") << QPoint(599, 250) << 255 << outline;
    QTest::newRow("bottom edge") << QPoint(300, 499) << 255 << outline;
    QTest::newRow("inside above the panel") << QPoint(300, 5) << 255 << fill;
    QTest::newRow("inside below the panel") << QPoint(300, 490) << 255 << fill;
    QTest::newRow("inside near a corner") << QPoint(8, 8) << 255 << fill;
}

// The window grabbed with its alpha channel: only the rounded rectangle and its outline are painted.
void WindowFormTest::roundedShape() {
    QFETCH(QPoint, pixel);
    QFETCH(int, alpha);
    QFETCH(QColor, colour);
    const QImage shot = m_window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shot.size(), QSize(600, 500));
    const QColor seen = shot.pixelColor(pixel);
    QCOMPARE(seen.alpha(), alpha);
    if (alpha == 0) return;
    if (colour.isValid()) {
        QCOMPARE(seen, colour);
    } else {
        QVERIFY2(seen.red() < 61 && seen.red() == seen.green() && seen.green() == seen.blue(),
                 qPrintable(seen.name()));
    }
}

void WindowFormTest::protocolSelectorAfterEachRetranslation() {
    auto* selector = m_driver->child<QComboBox>("ProtocolSel");
    for (int language : {1, 0}) {
        selector->setCurrentIndex(1);
        setLanguage(language);
        QCOMPARE(selector->count(), 2);
        QCOMPARE(selector->currentIndex(), 0);
        QCOMPARE(selector->itemText(1), QStringLiteral("Onvif"));  // untranslated entry stays English
    }
    QCOMPARE(selector->itemText(0), QStringLiteral("Protocol"));
}

// The test runs under a Chinese system locale (see CMakeLists): the constructor switches to
// Chinese, and the start-up's English catalogue wins.
void WindowFormTest::opensInEnglishWhateverTheSystemLanguage() {
    QCOMPARE(QLocale::system().language(), QLocale::Chinese);
    Scoutline window;
    QCOMPARE(window.findChild<QPushButton*>("SearchBtn")->text(), QString::fromUtf8("搜索"));
    window.languageChange(0);
    QCOMPARE(window.findChild<QPushButton*>("SearchBtn")->text(), QStringLiteral("Search"));
    QCOMPARE(window.findChild<QLabel*>("version")->text(), QStringLiteral("v1.0.15"));
}

void WindowFormTest::languageSwitchRepeatsAndUnknownValues() {
    auto* search = m_driver->child<QPushButton>("SearchBtn");
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(m_driver->child("zhBtn"), Qt::LeftButton);
        QCOMPARE(search->text(), QString::fromUtf8("搜索"));
    }
    setLanguage(7);  // keeps the current catalogue
    QCOMPARE(search->text(), QString::fromUtf8("搜索"));
    auto* view = m_driver->child<QTableView>("tableView");
    QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("类型"));
    QTest::mouseClick(m_driver->child("enBtn"), Qt::LeftButton);
    QCOMPARE(search->text(), QStringLiteral("Search"));
    QCOMPARE(m_driver->child<QLabel>("tag")->text(), QStringLiteral("(Product Version)"));
    setLanguage(7);  // English stays, though Chinese was loaded before
    QCOMPARE(search->text(), QStringLiteral("Search"));
    QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Type"));
}

void WindowFormTest::allRowsBox_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<bool>>("checked");  // the first row was clicked, the second not
    QTest::newRow("checked") << int(Qt::Unchecked) << int(Qt::Checked) << QList<bool>{true, true};
    QTest::newRow("unchecked") << int(Qt::Checked) << int(Qt::Unchecked) << QList<bool>{false, false};
    QTest::newRow("partly, after unchecked") << int(Qt::Unchecked) << int(Qt::PartiallyChecked)
                                             << QList<bool>{true, false};
    QTest::newRow("partly, after checked") << int(Qt::Checked) << int(Qt::PartiallyChecked)
                                           << QList<bool>{true, false};
}

void WindowFormTest::allRowsBox() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<bool>, checked);
    auto* box = m_driver->child<QCheckBox>("all_action");
    {
        const QSignalBlocker quiet(box);
        box->setCheckState(Qt::CheckState(from));
    }
    m_driver->model()->clear();
    m_driver->showDevices({"127.0.0.2", "127.0.0.3"});
    m_driver->clickCheck(0);
    box->setCheckState(Qt::CheckState(to));
    QList<bool> seen;
    for (const DeviceRow& row : m_driver->model()->deviceList) seen << row.checked;
    QCOMPARE(seen, checked);
    m_driver->model()->clear();
}

void WindowFormTest::draggingWithAnyButton_data() {
    QTest::addColumn<int>("buttonValue");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void WindowFormTest::draggingWithAnyButton() {
    QFETCH(int, buttonValue);
    const auto button = Qt::MouseButton(buttonValue);
    const QPoint start = m_window->pos();
    const QPoint inside(300, 10);  // the window's own background
    const QPoint global = m_window->mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, inside, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(m_window, &press);
    QMouseEvent move(QEvent::MouseMove, inside + QPoint(40, 25), global + QPoint(40, 25), Qt::NoButton, button,
                     Qt::NoModifier);
    QApplication::sendEvent(m_window, &move);
    QCOMPARE(m_window->pos(), start + QPoint(40, 25));
    m_window->move(start);
}

void WindowFormTest::minimiseButton() {
    QTest::mouseClick(m_driver->child("btn_min"), Qt::LeftButton);
    QVERIFY(m_window->windowState() & Qt::WindowMinimized);
    m_window->setWindowState(Qt::WindowNoState);
    m_window->show();
}

void WindowFormTest::closeButtonEndsTheEventLoop() {
    constexpr int kNotEndedMs = 5000;
    constexpr int kNotEnded = 1;
    QTimer::singleShot(0, this, [this] { QTest::mouseClick(m_driver->child("btn_close"), Qt::LeftButton); });
    // A loop the button does not end is ended here, with its own code; the timer goes with the function.
    QTimer notEnded;
    notEnded.setSingleShot(true);
    connect(&notEnded, &QTimer::timeout, [] { QCoreApplication::exit(kNotEnded); });
    notEnded.start(kNotEndedMs);
    QVERIFY2(QCoreApplication::exec() == 0, "the close button did not end the event loop");
}

void WindowFormTest::logoOpensTheConfiguredAddressOnly() {
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    QTest::mouseClick(m_driver->child("btn_logo"), Qt::LeftButton);
    QVERIFY(m_opened.isEmpty());
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Scoutline"), QStringLiteral("scoutline"))
        .setValue(QStringLiteral("web/logoUrl"), QStringLiteral("https://example.org/a b"));
    QTest::mouseClick(m_driver->child("btn_logo"), Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first(), QUrl(QStringLiteral("https://example.org/a%20b")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

QTEST_MAIN(WindowFormTest)
#include "window_form_test.moc"
