#include "DeviceDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr char kGearStyle[] =
    "QPushButton {border: none; background-color: transparent; image:url(:/icon/Resources/setting.png)} "
    "\t\t\t\t\t\t\t\t\t"
    " QPushButton:hover {border: none; background-color: transparent; "
    "image:url(:/icon/Resources/setting_hover.png)}";
static_assert(sizeof(kGearStyle) - 1 == 219, "gear style sheet text changed");

// Key presses on the current cell reach the delegate too; they carry no pointer position.
const QMouseEvent* asMouseEvent(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return static_cast<const QMouseEvent*>(event);
        default:
            return nullptr;
    }
}

}  // namespace

DeviceDelegate::DeviceDelegate() : m_button(new QPushButton) {
    m_button->setStyleSheet(QString::fromLatin1(kGearStyle));
}

DeviceDelegate::~DeviceDelegate() = default;

void DeviceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    cell.state &= ~QStyle::State_HasFocus;
    RowColourDelegate::paint(painter, cell, index);

    QStyleOptionButton gear;
    gear.state = QStyle::State_Enabled;
    gear.rect = gearRect(option.rect);
    m_button->style()->drawControl(QStyle::CE_PushButton, &gear, painter, m_button.get());
}

bool DeviceDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    QApplication::restoreOverrideCursor();
    const QMouseEvent* mouse = asMouseEvent(event);
    if (!mouse || !gearRect(option.rect).contains(mouse->pos())) return false;
    if (event->type() == QEvent::MouseButtonPress) emit systemBtnClick(index.row());
    if (event->type() == QEvent::MouseMove) QApplication::setOverrideCursor(Qt::PointingHandCursor);
    return true;
}

// Centred in the cell; the divisions round toward zero.
QRect DeviceDelegate::gearRect(const QRect& cell) const {
    return QRect(cell.left() + (cell.width() - m_buttonWidth) / 2, cell.top() + (cell.height() - m_buttonHeight) / 2,
                 m_buttonWidth, m_buttonHeight);
}
