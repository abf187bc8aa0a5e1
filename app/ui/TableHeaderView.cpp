#include "TableHeaderView.h"

#include <QCheckBox>
#include <QPainter>
#include <QStyleOptionButton>

TableHeaderView::TableHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
    setHighlightSections(false);
    setMouseTracking(true);
    setSectionsClickable(true);
}

void TableHeaderView::onStateChanged(int) {}

void TableHeaderView::paintCheckSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != 0) return;

    // Neither State_On nor State_Off.
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect;
    option.iconSize = QSize(20, 20);
    QCheckBox box;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter, &box);
}
