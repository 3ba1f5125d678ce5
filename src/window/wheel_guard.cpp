// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/wheel_guard.h"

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

}  // namespace

void guard_against_stray_wheel(QWidget* widget)
{
    if (widget->focusPolicy() == Qt::WheelFocus) {
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    widget->installEventFilter(new WheelGuard(widget));
}

}  // namespace quorvane
