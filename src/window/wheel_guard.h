// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace quorvane {

/// Lets `widget` take mouse-wheel turns only while it has the keyboard focus, and no longer
/// take the focus from a wheel: a wheel turned while scrolling past it changes nothing.
void guard_against_stray_wheel(QWidget* widget);

}  // namespace quorvane
