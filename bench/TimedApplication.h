#pragma once
// An application whose event deliveries a BoxSteps times while one is set.

#include <QApplication>

#include "BoxSteps.h"

class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    void setSteps(BoxSteps* steps) { m_steps = steps; }
    bool notify(QObject* receiver, QEvent* event) override {
        BoxSteps* steps = m_steps;
        if (!steps || !steps->before(receiver, event)) return QApplication::notify(receiver, event);
        const bool done = QApplication::notify(receiver, event);
        steps->after();
        return done;
    }

private:
    BoxSteps* m_steps = nullptr;
};
