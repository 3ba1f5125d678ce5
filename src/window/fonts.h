// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

class QWidget;

namespace quorvane {

/// Arial, or the closest sans-serif face installed (Liberation Sans is metric-compatible).
[[nodiscard]] QFont sans_font(int points, bool bold = false, bool italic = false);

/// Consolas, or another fixed-pitch face: the result is always monospaced.
[[nodiscard]] QFont monospace_font(int points);

/// Sets the fonts of `root` and of every widget below it that sets its own font to
/// `factor` times the point size each had before the first call; children that inherit
/// their font follow `root`. Widgets added later keep the size they are made with until
/// the next call. A factor of 1 on widgets never scaled changes nothing.
void scale_fonts(QWidget* root, double factor);

/// Remembers `widget`'s present point size as the one scale_fonts scales from, unless it has
/// one already: a widget that changes its own size later is scaled from the size it was made with.
void keep_unscaled_font(QWidget* widget);

/// `zoomed` made smaller a quarter point at a time, down to half its size, while `too_wide`
/// says a text set in it is wider than its pane: a label fitted to a narrow pane.
template <typename TooWide>
[[nodiscard]] QFont shrunk_to_fit(const QFont& zoomed, TooWide too_wide)
{
    QFont font = zoomed;
    while (too_wide(font) && font.pointSizeF() > 0.5 * zoomed.pointSizeF()) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    return font;
}

}  // namespace quorvane
