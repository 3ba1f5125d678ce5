// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_scene.h"

#include <qcustomplot.h>

#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace quorvane {

/// Fitting the frame measures every tick label and caption. What it read and what it set,
/// kept for the last few fits: a redraw whose frame reads the same sets the same again.
struct FrameFit {
    struct Inputs {
        QSize size;
        double zoom_asked = 1.0;
        double zoom_drawn = 1.0;
        QCPRange x, y;
        QString x_label, y_label;
        std::optional<RightAxis> right;
        QFont tick_font, label_font;
        bool titled = false;
        int alike_title_width = 0;  // where it may take two lines
        double focus_frame = 0.0;  // the captions keep off it
        int x_ticks = 0;  // the tickers' counts before the fit: they are what it measures
        int y_ticks = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs inputs;
    QMargins margins;
    int x_ticks = 0;  // and after it
    int y_ticks = 0;
    QFont x_caption_font;  // as drawn: smaller where the zoom's would run off the canvas
};

class FrameFits {
public:
    [[nodiscard]] const FrameFit* find(const FrameFit::Inputs& inputs) const;
    void keep(FrameFit fit);

private:
    // An equal scale fits twice per redraw, with two ranges: a few suffice.
    static constexpr std::size_t kept_fits = 4;
    std::vector<FrameFit> fits;  // the latest last
};

}  // namespace quorvane
