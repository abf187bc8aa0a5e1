#include <QColor>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "ui/DeviceModel.h"

namespace {

const QColor kFailed(243, 66, 53);
const QColor kSuccess(75, 174, 79);
constexpr int kCentred = 132;

DeviceRow row(const QString& ip, const QString& type, bool checked = false, int state = RowNone) {
    DeviceRow r;
    r.checked = checked;
    r.ip = ip;
    r.type = type;
    r.state = state;
    return r;
}

QList<bool> checkedFlags(const DeviceModel& model) {
    QList<bool> flags;
    for (const DeviceRow& r : model.deviceList) flags << r.checked;
    return flags;
}

}  // namespace

class DeviceModelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cells_data();
    void cells();
    void staleIndexReadsNothing();
    void flags_data();
    void flags();
    void headers_data();
    void headers();
    void emptyModel();
    void addDeviceIsSeenAfterRefresh();
    void setState_data();
    void setState();
    void setStateOutsideTheTable_data();
    void setStateOutsideTheTable();
    void setData_data();
    void setData();
    void checkAllAndUncheckAll();
    void clearEmptiesTheTable();

private:
    DeviceModel model{nullptr};
};

// Rows: 0 checked and failed, 1 succeeded, 2 no result, 3 an unknown state.
void DeviceModelTest::init() {
    model.clear();
    model.addDevice(row("127.0.0.2", "IPC-A", true, RowFailed));
    model.addDevice(row("127.0.0.3", "IPC-B", false, RowSuccess));
    model.addDevice(row("127.0.0.4", "IPC-C"));
    model.addDevice(row("127.0.0.5", "IPC-D", false, 5));
    model.refresh();
}

void DeviceModelTest::cells_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("display check column") << 0 << 0 << int(Qt::DisplayRole) << QVariant(QString());
    QTest::newRow("display ip") << 0 << 1 << int(Qt::DisplayRole) << QVariant("127.0.0.2");
    QTest::newRow("display type") << 1 << 2 << int(Qt::DisplayRole) << QVariant("IPC-B");
    QTest::newRow("display gear column") << 0 << 3 << int(Qt::DisplayRole) << QVariant(QString());
    for (int column = 0; column < 4; ++column) {
        const QByteArray c = QByteArray::number(column);
        QTest::newRow("alignment " + c) << 2 << column << int(Qt::TextAlignmentRole) << QVariant(kCentred);
        QTest::newRow("failed " + c) << 0 << column << int(Qt::BackgroundRole) << QVariant(kFailed);
        QTest::newRow("success " + c) << 1 << column << int(Qt::BackgroundRole) << QVariant(kSuccess);
        QTest::newRow("no result " + c) << 2 << column << int(Qt::BackgroundRole) << QVariant();
        QTest::newRow("unknown state " + c) << 3 << column << int(Qt::BackgroundRole) << QVariant();
    }
    QTest::newRow("checked") << 0 << 0 << int(Qt::CheckStateRole) << QVariant(int(Qt::Checked));
    QTest::newRow("unchecked") << 1 << 0 << int(Qt::CheckStateRole) << QVariant(int(Qt::Unchecked));
    QTest::newRow("check state of ip") << 0 << 1 << int(Qt::CheckStateRole) << QVariant();
    QTest::newRow("check state of gear") << 0 << 3 << int(Qt::CheckStateRole) << QVariant();
    QTest::newRow("edit role") << 0 << 1 << int(Qt::EditRole) << QVariant();
    QTest::newRow("tool tip") << 0 << 1 << int(Qt::ToolTipRole) << QVariant();
    QTest::newRow("foreground") << 0 << 1 << int(Qt::ForegroundRole) << QVariant();
}

void DeviceModelTest::cells() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    const QVariant value = model.data(model.index(row, column), role);
    QCOMPARE(value.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(value.userType(), expected.userType());
        QCOMPARE(value, expected);
    }
}

// An index taken before the window changed deviceList directly must not read past its end.
void DeviceModelTest::staleIndexReadsNothing() {
    const QModelIndex last = model.index(3, 1);
    model.deviceList.removeLast();
    QVERIFY(!model.data(last, Qt::DisplayRole).isValid());
    QVERIFY(!model.setData(last, Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
    QVERIFY(!model.setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
}

void DeviceModelTest::flags_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    QTest::newRow("check column") << 0 << 49;
    QTest::newRow("ip") << 1 << 33;
    QTest::newRow("type") << 2 << 33;
    QTest::newRow("gear") << 3 << 33;
    QTest::newRow("invalid index") << -1 << 0;
}

void DeviceModelTest::flags() {
    QFETCH(int, column);
    QFETCH(int, expected);
    const QModelIndex index = column < 0 ? QModelIndex() : model.index(1, column);
    QCOMPARE(int(model.flags(index)), expected);
}

void DeviceModelTest::headers_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");
    const int h = Qt::Horizontal, v = Qt::Vertical;
    QTest::newRow("check column") << 0 << h << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("ip") << 1 << h << int(Qt::DisplayRole) << QVariant("IP");
    QTest::newRow("type") << 2 << h << int(Qt::DisplayRole) << QVariant("Type");
    QTest::newRow("setting") << 3 << h << int(Qt::DisplayRole) << QVariant("Setting");
    QTest::newRow("past the last column") << 4 << h << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("vertical") << 1 << v << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("alignment") << 2 << h << int(Qt::TextAlignmentRole) << QVariant(kCentred);
    QTest::newRow("vertical alignment") << 7 << v << int(Qt::TextAlignmentRole) << QVariant(kCentred);
    QTest::newRow("tool tip") << 1 << h << int(Qt::ToolTipRole) << QVariant();
}

// Headers do not depend on the rows: the empty table shows them too.
void DeviceModelTest::headers() {
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    model.clear();
    const QVariant value = model.headerData(section, Qt::Orientation(orientation), role);
    QCOMPARE(value.isValid(), expected.isValid());
    if (expected.isValid()) QCOMPARE(value, expected);
}

void DeviceModelTest::emptyModel() {
    DeviceModel empty(&model);
    QVERIFY(empty.parent() == nullptr);
    QCOMPARE(empty.rowCount(), 0);
    QCOMPARE(empty.columnCount(), 4);
}

void DeviceModelTest::addDeviceIsSeenAfterRefresh() {
    QTableView view;
    view.setModel(&model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

    model.addDevice(row("127.0.0.6", "IPC-E"));
    QCOMPARE(view.verticalHeader()->count(), 4);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserts.count(), 0);

    model.refresh();
    QCOMPARE(view.verticalHeader()->count(), 5);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(view.model()->index(4, 1).data().toString(), QString("127.0.0.6"));
}

void DeviceModelTest::setState_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QVariant>("background");
    QTest::newRow("failed") << 0 << QVariant(kFailed);
    QTest::newRow("success") << 1 << QVariant(kSuccess);
    QTest::newRow("none") << -1 << QVariant();
    QTest::newRow("unknown") << 5 << QVariant();
}

// Row 0 starts failed, so "none" and "unknown" show the colour going away.
void DeviceModelTest::setState() {
    QFETCH(int, state);
    QFETCH(QVariant, background);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setState(0, state);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.deviceList.at(0).state, state);
    for (int column = 0; column < 4; ++column) {
        const QVariant value = model.index(0, column).data(Qt::BackgroundRole);
        QCOMPARE(value.isValid(), background.isValid());
        if (background.isValid()) QCOMPARE(value, background);
    }
    QCOMPARE(model.deviceList.at(1).state, int(RowSuccess));
}

void DeviceModelTest::setStateOutsideTheTable_data() {
    QTest::addColumn<int>("row");
    QTest::newRow("negative") << -1;
    QTest::newRow("one past the end") << 4;
    QTest::newRow("far past the end") << 1000;
}

void DeviceModelTest::setStateOutsideTheTable() {
    QFETCH(int, row);
    model.setState(row, RowSuccess);
    QCOMPARE(model.rowCount(), 4);
    QList<int> states;
    for (const DeviceRow& r : model.deviceList) states << r.state;
    QCOMPARE(states, QList<int>({RowFailed, RowSuccess, RowNone, 5}));
}

void DeviceModelTest::setData_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<bool>>("checked");
    QTest::newRow("check") << 1 << 0 << int(Qt::CheckStateRole) << QVariant(int(Qt::Checked))
                           << QList<bool>({true, true, false, false});
    QTest::newRow("uncheck") << 0 << 0 << int(Qt::CheckStateRole) << QVariant(int(Qt::Unchecked))
                             << QList<bool>({false, false, false, false});
    QTest::newRow("partly checked clears") << 0 << 0 << int(Qt::CheckStateRole) << QVariant(int(Qt::PartiallyChecked))
                                           << QList<bool>({false, false, false, false});
    QTest::newRow("check state of ip") << 1 << 1 << int(Qt::CheckStateRole) << QVariant(int(Qt::Checked))
                                       << QList<bool>({true, false, false, false});
    QTest::newRow("edit ip") << 1 << 1 << int(Qt::EditRole) << QVariant("127.0.0.9")
                             << QList<bool>({true, false, false, false});
    QTest::newRow("edit check column") << 1 << 0 << int(Qt::EditRole) << QVariant(int(Qt::Checked))
                                       << QList<bool>({true, false, false, false});
}

void DeviceModelTest::setData() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(QList<bool>, checked);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(row, column), value, role));
    QCOMPARE(checkedFlags(model), checked);
    QCOMPARE(model.deviceList.at(1).ip, QString("127.0.0.3"));
    QCOMPARE(changes.count(), 0);
}

void DeviceModelTest::checkAllAndUncheckAll() {
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.checkAll();
    QCOMPARE(checkedFlags(model), QList<bool>({true, true, true, true}));
    model.uncheckAll();
    QCOMPARE(checkedFlags(model), QList<bool>({false, false, false, false}));
    QCOMPARE(resets.count(), 2);
}

void DeviceModelTest::clearEmptiesTheTable() {
    QTableView view;
    view.setModel(&model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.clear();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(view.verticalHeader()->count(), 0);
}

QTEST_MAIN(DeviceModelTest)
#include "device_model_test.moc"
