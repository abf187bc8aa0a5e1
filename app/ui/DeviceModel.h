#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "DeviceRow.h"

// The device table: check box, IP address, type text and gear button, one row per device.
class DeviceModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The table's columns, left to right.
    enum Column { CheckColumn, IpColumn, TypeColumn, SettingColumn };
    static constexpr int ColumnCount = SettingColumn + 1;

    // The model has no parent object; the argument is ignored.
    explicit DeviceModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Lets views read the whole table again.
    void refresh();
    void clear();
    // Appends without notifying views; they see the row at the next refresh().
    void addDevice(DeviceRow row);
    // A row outside the table is left alone.
    void setState(int row, int state);
    void checkAll();
    void uncheckAll();

    QList<DeviceRow> deviceList;

private:
    bool hasRow(const QModelIndex& index) const;
    void setAllChecked(bool checked);
};
