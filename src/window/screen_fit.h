// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

class QMainWindow;

namespace quorvane {

/// The first window's size on a screen whose free area is `available`: `preferred`, or
/// less where that and the window's frame would not fit.
[[nodiscard]] QSize first_window_size(const QRect& available, QSize preferred);

/// Shrinks the window, before it is first shown, to fit its screen's free area.
void fit_to_screen(QMainWindow& root);

}  // namespace quorvane
