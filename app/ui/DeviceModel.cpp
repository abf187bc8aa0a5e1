#include "DeviceModel.h"

#include <QColor>

namespace {

constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

QVariant rowColour(int state) {
    switch (state) {
        case RowFailed:
            return QColor(243, 66, 53);
        case RowSuccess:
            return QColor(75, 174, 79);
        default:
            return QVariant();
    }
}

}  // namespace

DeviceModel::DeviceModel(QObject* parent) { Q_UNUSED(parent); }

int DeviceModel::rowCount(const QModelIndex&) const { return deviceList.size(); }

int DeviceModel::columnCount(const QModelIndex&) const { return ColumnCount; }

QVariant DeviceModel::data(const QModelIndex& index, int role) const {
    if (!hasRow(index)) return QVariant();
    const DeviceRow& row = deviceList.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            if (index.column() == IpColumn) return row.ip;
            if (index.column() == TypeColumn) return row.type;
            return QString();
        case Qt::TextAlignmentRole:
            return kCentred;
        case Qt::BackgroundRole:
            return rowColour(row.state);
        case Qt::CheckStateRole:
            if (index.column() == CheckColumn) return row.checked ? Qt::Checked : Qt::Unchecked;
            return QVariant();
        default:
            return QVariant();
    }
}

bool DeviceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!hasRow(index)) return false;
    // The view repaints the clicked cell itself, so no change signal.
    if (role == Qt::CheckStateRole && index.column() == CheckColumn)
        deviceList[index.row()].checked = value.toInt() == Qt::Checked;
    return true;
}

QVariant DeviceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole) return kCentred;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QVariant();
    switch (section) {
        case IpColumn:
            return tr("IP");
        case TypeColumn:
            return tr("Type");
        case SettingColumn:
            return tr("Setting");
        default:
            return QVariant();
    }
}

Qt::ItemFlags DeviceModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == CheckColumn) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void DeviceModel::refresh() {
    beginResetModel();
    endResetModel();
}

void DeviceModel::clear() {
    beginResetModel();
    deviceList.clear();
    endResetModel();
}

void DeviceModel::addDevice(DeviceRow row) { deviceList.append(std::move(row)); }

void DeviceModel::setState(int row, int state) {
    if (row < 0 || row >= deviceList.size()) return;
    beginResetModel();
    deviceList[row].state = state;
    endResetModel();
}

void DeviceModel::checkAll() { setAllChecked(true); }

void DeviceModel::uncheckAll() { setAllChecked(false); }

// An index kept across a silent change of deviceList may point past its end.
bool DeviceModel::hasRow(const QModelIndex& index) const { return index.isValid() && index.row() < deviceList.size(); }

void DeviceModel::setAllChecked(bool checked) {
    beginResetModel();
    for (DeviceRow& row : deviceList) row.checked = checked;
    endResetModel();
}
