#pragma once

#include <QPushButton>
#include <memory>

#include "RowColourDelegate.h"

// Draws the gear button of the device table's setting column and reports presses on it.
class DeviceDelegate : public RowColourDelegate {
    Q_OBJECT

public:
    DeviceDelegate();
    ~DeviceDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void clickDeviceCheck();
    void systemBtnClick(int index);

private:
    QRect gearRect(const QRect& cell) const;

    // Never shown: supplies the style and style sheet the gear is painted with.
    std::unique_ptr<QPushButton> m_button;
    const int m_buttonWidth = 20;
    const int m_buttonHeight = 20;
};
