// SPDX-License-Identifier: GPL-3.0-or-later
// Room around the plot box for the texts that live there, and the largest text zoom a
// canvas can hold.
#pragma once

#include <QMargins>
#include <QSize>
#include <QString>

#include <vector>

class QCPAxis;
class QFont;

namespace quorvane {

/// What sits outside the plot box, in pixels at the zoom being drawn.
struct FrameTexts {
    QMargins needed;  // room for ticks, tick labels, axis captions and the title
    // The axis captions' lengths: each is centred on its side of the box, which the
    // margins put off the canvas's centre.
    int x_caption = 0;
    int y_caption = 0;
};

/// Measures the tick labels the axes will show over their current ranges, their captions
/// and a title of `title_height` pixels `title_gap` above the box.
[[nodiscard]] QMargins frame_room(QCPAxis* x_axis, QCPAxis* y_axis, int title_height, int title_gap);

/// Room right of the box for a right-hand scale: its ticks, tick labels and caption.
[[nodiscard]] int right_scale_room(QCPAxis* axis);

/// Asks `axis`'s ticker for fewer ticks (QCustomPlot's 5 at most, 1 at least) while their
/// labels would touch along `length` pixels of axis. Its ticks stay as they are where they fit.
void thin_ticks(QCPAxis* axis, int length);

/// The plot box margins: the fixed fractions of the canvas, or more where a text needs it.
[[nodiscard]] QMargins box_margins(QSize canvas, const QMargins& needed);

/// The largest zoom, at most `zoom` and at least `floor`, at which the room measured at
/// `zoom` leaves the box half the canvas each way and each axis caption, centred on the box,
/// inside the canvas.
[[nodiscard]] double fitting_zoom(double zoom, QSize canvas, const FrameTexts& texts, double floor);

}  // namespace quorvane
