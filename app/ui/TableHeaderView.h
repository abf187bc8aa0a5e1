#pragma once

#include <QHeaderView>

// A header with clickable sections, mouse tracking and no section highlighting.
class TableHeaderView : public QHeaderView {
    Q_OBJECT

public:
    TableHeaderView(Qt::Orientation orientation, QWidget* parent);

    // Not called yet. Meant for a check box in section 0; they replace nothing of QHeaderView.
    void onStateChanged(int state);
    void paintCheckSection(QPainter* painter, const QRect& rect, int logicalIndex) const;
};
