// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/follows_pane.h"

class QWidget;

namespace quorvane {

class CachedTextLabel;

/// The width a pane's layout leaves its widgets, in pixels; 0 before it is laid out.
[[nodiscard]] int pane_room(const QWidget* pane);

/// Lets a label break its lines at spaces only while its longest line is wider than its pane,
/// so that a narrowed panel shows the whole text instead of cutting it; a label that fits
/// stays unwrapped, as it was. A word wider than the pane on its own draws the label a little
/// smaller, as small as the word needs. Follows the pane's resizes and the label's font (zoom);
/// call fit() after setText.
class WrapToPane : public FollowsPane {
public:
    WrapToPane(CachedTextLabel* label, QWidget* pane);
    void fit() { refit(); }

protected:
    void refit() override;

private:
    /// The zoom's font, or a smaller one while a word is wider than `room`.
    void fit_font(int room);

    CachedTextLabel* label;
};

}  // namespace quorvane
