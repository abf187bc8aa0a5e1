#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Swallows the user's clicks and keys to one window while it lives. The keyring answers through a
// nested event loop, and a click taken there would start a second action inside the first.
class InputBlock : public QObject {
public:
    explicit InputBlock(QWidget* window);  // null: nothing is blocked
    ~InputBlock() override;
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};
