#pragma once
// Where the GUI thread spends its time while result boxes open: every event delivery is timed, and
// each moment is charged to one step, the innermost that applies. A result call's own time is charged
// to the step its box is in (constructed, polished, shown, open in its own loop, closed); the paints
// of boxes and of the window, the windows' expose events and the waits of the event loop have steps of
// their own.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

class BoxSteps {
public:
    // construct: from the window's result call to the box's polish (the slot, the box, its platform
    // window); polish: the box and its children polished and laid out; show: the show event and the
    // platform show; loop: the box's own event loop while it is open; box_paint: its repaints; close:
    // from the box's hide to the end of the result call; expose: windows drawn for the platform's
    // expose events (a box's first paint; the offscreen platform delivers them when the next window
    // is created); window_repaint: the window's own repaints; idle: the event loop waiting; other:
    // anything outside a result call.
    enum Step { Construct, Polish, Show, Loop, BoxPaint, Close, Expose, WindowRepaint, Idle, Other, StepCount };
    using Times = std::array<double, StepCount>;  // ms
    static const char* name(int step) {
        static const char* const names[] = {"construct", "polish", "show",           "loop", "box_paint",
                                            "close",     "expose", "window_repaint", "idle", "other"};
        return names[step];
    }

    // Times the result calls of the window; the event loop's waits are seen through its dispatcher.
    explicit BoxSteps(QObject* window) : m_window(window) {
        m_clock.start();
        m_waits =
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [this] {
                charge();
                m_idle = true;
            });
    }
    ~BoxSteps() { QObject::disconnect(m_waits); }
    BoxSteps(const BoxSteps&) = delete;
    BoxSteps& operator=(const BoxSteps&) = delete;

    // True when the delivery opens a frame of its own; after() then follows it. Deliveries that name
    // no step are not timed apart: their time goes to the step they happen in.
    bool before(QObject* receiver, QEvent* event) {
        if (m_idle) {  // the first delivery after a wait ends it
            charge();
            m_idle = false;
        }
        const QEvent::Type type = event->type();
        Frame frame;
        if (receiver == m_window) {
            if (type == QEvent::MetaCall) {
                frame.call = int(m_calls.size());
                m_calls.push_back(Call{});
            } else if (type == QEvent::UpdateRequest) {
                frame.step = WindowRepaint;
            } else {
                return false;
            }
        } else if (type == QEvent::Expose) {
            frame.step = Expose;
        } else if (type == QEvent::Polish || type == QEvent::Show || type == QEvent::Hide ||
                   type == QEvent::ShowToParent || type == QEvent::UpdateRequest) {
            auto* box = qobject_cast<QMessageBox*>(receiver);
            const int call = box ? callOf(box) : -1;
            if (call < 0) return false;
            if (type == QEvent::UpdateRequest) {
                frame.step = BoxPaint;
            } else if (type == QEvent::ShowToParent) {
                frame.shownCall = call;
            } else {
                charge();
                mark(&m_calls[call], type);
                return false;
            }
        } else {
            return false;
        }
        charge();
        m_frames.push_back(frame);
        return true;
    }

    // The receiver may be gone: it is not looked at.
    void after() {
        charge();
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        if (frame.call >= 0) m_calls[frame.call].done = true;
        if (frame.shownCall >= 0 && m_calls[frame.shownCall].phase == Show) m_calls[frame.shownCall].phase = Loop;
    }

    // The time charged to each step so far, and the result calls begun so far.
    Times times() {
        charge();
        return m_ms;
    }
    int calls() const { return int(m_calls.size()); }

    // The step with the most time.
    static int dominant(const Times& ms) { return int(std::max_element(ms.begin(), ms.end()) - ms.begin()); }

    // "name: value unit" lines, one a step from first to last.
    static void print(const char* prefix, const Times& ms, int first = 0, int last = StepCount - 1) {
        for (int step = first; step <= last; ++step) std::printf("%s_%s: %.2f ms\n", prefix, name(step), ms[step]);
    }

private:
    struct Call {
        QObject* box = nullptr;
        int phase = Construct;
        bool done = false;
    };
    struct Frame {
        int call = -1;       // the result call this delivery is, or -1
        int step = -1;       // a step of its own, or -1
        int shownCall = -1;  // the result call whose box this shows, or -1
    };

    // The result call of a box: the one it is bound to, or else the innermost one with no box yet.
    int callOf(QMessageBox* box) {
        for (int i = int(m_calls.size()) - 1; i >= 0; --i)
            if (!m_calls[i].done && m_calls[i].box == box) return i;
        for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
            if (it->call < 0) continue;
            if (m_calls[it->call].box) return -1;
            m_calls[it->call].box = box;
            return it->call;
        }
        return -1;
    }
    static void mark(Call* call, QEvent::Type type) {
        if (type == QEvent::Polish && call->phase == Construct) call->phase = Polish;
        if (type == QEvent::Show && call->phase == Polish) call->phase = Show;
        if (type == QEvent::Hide && call->phase == Loop) call->phase = Close;
    }

    // The step the thread is in: the innermost frame that names one.
    int currentStep() {
        if (m_idle) return Idle;
        for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
            if (it->step >= 0) return it->step;
            if (it->call >= 0) return m_calls[it->call].phase;
        }
        return Other;
    }
    void charge() {
        const qint64 now = m_clock.nsecsElapsed();
        m_ms[currentStep()] += (now - m_last) / 1e6;
        m_last = now;
    }

    QObject* m_window;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    bool m_idle = false;
    std::vector<Call> m_calls;
    std::vector<Frame> m_frames;  // deliveries under way, innermost last
    Times m_ms{};
    QMetaObject::Connection m_waits;
};
