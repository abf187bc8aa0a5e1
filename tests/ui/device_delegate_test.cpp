#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "ui/DeviceDelegate.h"
#include "ui/DeviceModel.h"

namespace {

// A cell of the setting column placed away from the origin, so offsets are relative to it.
const QRect kCell(100, 60, 40, 30);

int overrideCursorDepth() {
    int depth = 0;
    for (; QGuiApplication::overrideCursor(); ++depth) QGuiApplication::restoreOverrideCursor();
    for (int i = 0; i < depth; ++i) QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    return depth;
}

// QTest::mouseMove moves the system cursor, which the test platforms do not have.
void moveOver(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

}  // namespace

class DeviceDelegateTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gearHitTest_data();
    void gearHitTest();
    void pressWithAnyButtonEmitsTheRow_data();
    void pressWithAnyButtonEmitsTheRow();
    void releaseAndDoubleClickInsideDoNothing_data();
    void releaseAndDoubleClickInsideDoNothing();
    void moveInsideShowsThePointingHand();
    void otherEventsRestoreTheCursor_data();
    void otherEventsRestoreTheCursor();
    void keyEventIsNotAMouseEvent();
    void noFocusFrame();
    void rowColourFillsTheGearCell_data();
    void rowColourFillsTheGearCell();
    void clickOnTheGearInATable();

private:
    bool send(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton, QRect cell = kCell);
    QImage paintCell(int row, QStyle::State extra, const QStyledItemDelegate& cellDelegate);

    DeviceModel model;
    std::unique_ptr<DeviceDelegate> delegate;
};

void DeviceDelegateTest::init() {
    model.clear();
    DeviceRow row;
    row.ip = "127.0.0.2";
    model.addDevice(row);
    row.ip = "127.0.0.3";
    row.state = RowFailed;
    model.addDevice(row);
    model.refresh();
    delegate.reset(new DeviceDelegate);
}

void DeviceDelegateTest::cleanup() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

// Sends a mouse event at a position relative to the cell of row 1, column 3.
bool DeviceDelegateTest::send(QEvent::Type type, QPoint pos, Qt::MouseButton button, QRect cell) {
    QStyleOptionViewItem option;
    option.rect = cell;
    const Qt::MouseButtons held =
        type == QEvent::MouseMove || type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, cell.topLeft() + pos, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    return delegate->editorEvent(&event, &model, option, model.index(1, 3));
}

void DeviceDelegateTest::gearHitTest_data() {
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("inside");
    const QSize cell(40, 30);
    QTest::newRow("left of the gear") << cell << QPoint(9, 15) << false;
    QTest::newRow("left edge") << cell << QPoint(10, 15) << true;
    QTest::newRow("right edge") << cell << QPoint(29, 15) << true;
    QTest::newRow("right of the gear") << cell << QPoint(30, 15) << false;
    QTest::newRow("above the gear") << cell << QPoint(20, 4) << false;
    QTest::newRow("top edge") << cell << QPoint(20, 5) << true;
    QTest::newRow("bottom edge") << cell << QPoint(20, 24) << true;
    QTest::newRow("below the gear") << cell << QPoint(20, 25) << false;
    QTest::newRow("odd width rounds down") << QSize(41, 31) << QPoint(10, 5) << true;
    QTest::newRow("odd width, right") << QSize(41, 31) << QPoint(30, 24) << false;
    // (15 - 20) / 2 is -2, not -3: the gear starts two pixels left of the cell.
    QTest::newRow("narrow cell, left edge") << QSize(15, 30) << QPoint(-2, 15) << true;
    QTest::newRow("narrow cell, left of it") << QSize(15, 30) << QPoint(-3, 15) << false;
    QTest::newRow("narrow cell, right edge") << QSize(15, 30) << QPoint(17, 15) << true;
}

void DeviceDelegateTest::gearHitTest() {
    QFETCH(QSize, cell);
    QFETCH(QPoint, pos);
    QFETCH(bool, inside);
    QSignalSpy clicks(delegate.get(), &DeviceDelegate::systemBtnClick);
    QCOMPARE(send(QEvent::MouseButtonPress, pos, Qt::LeftButton, QRect(kCell.topLeft(), cell)), inside);
    QCOMPARE(clicks.count(), inside ? 1 : 0);
}

void DeviceDelegateTest::pressWithAnyButtonEmitsTheRow_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
    QTest::newRow("back") << int(Qt::BackButton);
}

void DeviceDelegateTest::pressWithAnyButtonEmitsTheRow() {
    QFETCH(int, button);
    QSignalSpy clicks(delegate.get(), &DeviceDelegate::systemBtnClick);
    QVERIFY(send(QEvent::MouseButtonPress, QPoint(20, 15), Qt::MouseButton(button)));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 1);
}

void DeviceDelegateTest::releaseAndDoubleClickInsideDoNothing_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("release") << int(QEvent::MouseButtonRelease);
    QTest::newRow("double click") << int(QEvent::MouseButtonDblClick);
}

void DeviceDelegateTest::releaseAndDoubleClickInsideDoNothing() {
    QFETCH(int, type);
    QSignalSpy clicks(delegate.get(), &DeviceDelegate::systemBtnClick);
    QVERIFY(send(QEvent::Type(type), QPoint(20, 15)));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(overrideCursorDepth(), 0);
}

// Each move inside replaces the hand, so the stack never grows.
void DeviceDelegateTest::moveInsideShowsThePointingHand() {
    for (const QPoint pos : {QPoint(20, 15), QPoint(11, 6), QPoint(28, 23)}) {
        QVERIFY(send(QEvent::MouseMove, pos));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        QCOMPARE(overrideCursorDepth(), 1);
    }
}

void DeviceDelegateTest::otherEventsRestoreTheCursor_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("handled");
    QTest::newRow("move outside the gear") << int(QEvent::MouseMove) << QPoint(2, 2) << false;
    QTest::newRow("press inside") << int(QEvent::MouseButtonPress) << QPoint(20, 15) << true;
    QTest::newRow("release inside") << int(QEvent::MouseButtonRelease) << QPoint(20, 15) << true;
    QTest::newRow("press outside") << int(QEvent::MouseButtonPress) << QPoint(39, 29) << false;
}

void DeviceDelegateTest::otherEventsRestoreTheCursor() {
    QFETCH(int, type);
    QFETCH(QPoint, pos);
    QFETCH(bool, handled);
    QVERIFY(send(QEvent::MouseMove, QPoint(20, 15)));
    QCOMPARE(send(QEvent::Type(type), pos), handled);
    QCOMPARE(overrideCursorDepth(), 0);
}

void DeviceDelegateTest::keyEventIsNotAMouseEvent() {
    QSignalSpy clicks(delegate.get(), &DeviceDelegate::systemBtnClick);
    QVERIFY(send(QEvent::MouseMove, QPoint(20, 15)));
    QStyleOptionViewItem option;
    option.rect = kCell;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, " ");
        QVERIFY(!delegate->editorEvent(&key, &model, option, model.index(1, 3)));
    }
    QCOMPARE(overrideCursorDepth(), 0);
    QCOMPARE(clicks.count(), 0);
}

QImage DeviceDelegateTest::paintCell(int row, QStyle::State extra, const QStyledItemDelegate& cellDelegate) {
    QImage image(kCell.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), kCell.size());
    option.state = QStyle::State_Enabled | QStyle::State_Active | extra;
    QPainter p(&image);
    cellDelegate.paint(&p, option, model.index(row, 3));
    return image;
}

// The current cell carries the focus state; only the keyboard focus change makes the style draw the frame.
void DeviceDelegateTest::noFocusFrame() {
    const QStyle::State focus = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    QStyledItemDelegate plain;
    QVERIFY2(paintCell(0, focus, plain) != paintCell(0, QStyle::State_KeyboardFocusChange, plain),
             "the style draws no focus frame, so this check would prove nothing");
    QCOMPARE(paintCell(0, focus, *delegate), paintCell(0, QStyle::State_KeyboardFocusChange, *delegate));
}

void DeviceDelegateTest::rowColourFillsTheGearCell_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("no result") << 0 << QColor(Qt::transparent);
    QTest::newRow("failed") << 1 << QColor(243, 66, 53);
}

// The gear images are not built into this test, so only the background shows.
void DeviceDelegateTest::rowColourFillsTheGearCell() {
    QFETCH(int, row);
    QFETCH(QColor, colour);
    const QImage image = paintCell(row, QStyle::State_None, *delegate);
    for (const QPoint pos : {QPoint(0, 0), QPoint(20, 15), QPoint(39, 29)})
        QCOMPARE(image.pixelColor(pos).rgba(), colour.rgba());
}

void DeviceDelegateTest::clickOnTheGearInATable() {
    QTableView view;
    view.setModel(&model);
    view.setItemDelegateForColumn(3, delegate.get());
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setMouseTracking(true);
    const int widths[] = {30, 180, 180, 40};
    for (int column = 0; column < 4; ++column) view.setColumnWidth(column, widths[column]);
    view.resize(500, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QSignalSpy clicks(delegate.get(), &DeviceDelegate::systemBtnClick);
    const QRect cell = view.visualRect(model.index(1, 3));
    moveOver(view.viewport(), cell.center());
    QVERIFY(QGuiApplication::overrideCursor());
    moveOver(view.viewport(), cell.topLeft() + QPoint(2, 2));
    QVERIFY(!QGuiApplication::overrideCursor());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.topLeft() + QPoint(2, 2));
    QCOMPARE(clicks.count(), 0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 1);

    // The view hands key presses on the current cell to the delegate as well.
    moveOver(view.viewport(), cell.center());
    view.setCurrentIndex(model.index(1, 3));
    QTest::keyClick(&view, Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(DeviceDelegateTest)
#include "device_delegate_test.moc"
