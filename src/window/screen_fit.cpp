// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/screen_fit.h"

#include <QMainWindow>
#include <QScreen>

#include <algorithm>

namespace quorvane {

namespace {

// The frame a window manager adds: borders and a title bar, not known before the window shows.
constexpr int frame_width = 16;
constexpr int frame_height = 48;

}  // namespace

QSize first_window_size(const QRect& available, QSize preferred)
{
    if (available.isEmpty()) {
        return preferred;
    }
    return {std::min(preferred.width(), available.width() - frame_width),
            std::min(preferred.height(), available.height() - frame_height)};
}

void fit_to_screen(QMainWindow& root)
{
    const QScreen* screen = root.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize size = first_window_size(available, root.size()).expandedTo(root.minimumSizeHint());
    if (size != root.size()) {
        root.resize(size);
        root.move(available.topLeft());
    }
}

}  // namespace quorvane
