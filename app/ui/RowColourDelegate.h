#pragma once

#include <QStyledItemDelegate>

// Paints the device table's cells so that a row's result colour shows through the table's style sheet,
// which gives every cell its own background.
class RowColourDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit RowColourDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
