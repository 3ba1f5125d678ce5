// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractScrollArea;
class QWidget;

namespace quorvane {

/// Lets `widget` take mouse-wheel turns only while it has the keyboard focus, and no longer
/// take the focus from a wheel: a wheel turned while scrolling past it changes nothing.
void guard_against_stray_wheel(QWidget* widget);

/// Keeps a wheel that is scrolling `scroller` scrolling it: for a moment after each turn that
/// scrolled it, a turn over a widget in it (a slider the panel brought under the pointer) goes
/// to the scroller unless that widget has the keyboard focus. A first turn over a slider
/// still moves it.
void latch_wheel_to_scrolling(QAbstractScrollArea* scroller);

}  // namespace quorvane
