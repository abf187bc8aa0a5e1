#include "RowColourDelegate.h"

#include <QApplication>

RowColourDelegate::RowColourDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void RowColourDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    if (cell.backgroundBrush.style() == Qt::NoBrush) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style under the sheet fills the row colour; like the sheet, it shows no selection on the cell.
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
}
