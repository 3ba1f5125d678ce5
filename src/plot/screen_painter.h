// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcustomplot.h>

namespace quorvane {

/// Sets up `painter`, on one of a canvas's buffers at `pixel_ratio`, as QCustomPlot sets up
/// its painter for an export at a scale above one: a pen of width 0 (the frame, the tick
/// marks) is then a logical pixel wide, not one device pixel, so that a high-density screen
/// shows them as a figure saved at that scale does, not thin and grey.
inline QCPPainter* with_scaled_hairlines(QCPPainter* painter, double pixel_ratio)
{
    if (pixel_ratio > 1.0) {
        painter->setMode(QCPPainter::pmNonCosmetic);
    }
    return painter;
}

}  // namespace quorvane
