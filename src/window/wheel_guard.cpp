// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace quorvane {

namespace {

class WheelGuard : public QObject {
public:
    explicit WheelGuard(QWidget* guarded) : QObject(guarded), guarded(guarded) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == guarded && event->type() == QEvent::Wheel && !guarded->hasFocus()) {
            // Ignored rather than eaten: a scrolling parent still gets the turn.
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QWidget* guarded;
};

// Turns closer together than this are one scroll.
constexpr qint64 scroll_latch_ms = 600;

// On the application, as the turns reach the widget under the pointer first and then its
// parents up to the scroller's viewport.
class WheelLatch : public QObject {
public:
    explicit WheelLatch(QAbstractScrollArea* scroller) : QObject(scroller), scroller(scroller) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel) {
            return false;
        }
        QWidget* viewport = scroller->viewport();
        if (watched == viewport) {
            last_scroll.start();
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && !widget->hasFocus() && last_scroll.isValid() &&
            last_scroll.elapsed() < scroll_latch_ms && viewport->isAncestorOf(widget)) {
            event->ignore();  // on to its parents, and so to the scroller
            return true;
        }
        return false;
    }

private:
    QAbstractScrollArea* scroller;
    QElapsedTimer last_scroll;
};

}  // namespace

void latch_wheel_to_scrolling(QAbstractScrollArea* scroller)
{
    qApp->installEventFilter(new WheelLatch(scroller));
}

void guard_against_stray_wheel(QWidget* widget)
{
    if (widget->focusPolicy() == Qt::WheelFocus) {
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    widget->installEventFilter(new WheelGuard(widget));
}

}  // namespace quorvane
