// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/follows_pane.h"

class QLabel;
class QWidget;

namespace quorvane {

/// Draws a label of one word (a title) a little smaller while it is wider than its pane, as
/// small as it needs to fit and no smaller than half the size the zoom gives it; in a pane
/// wide enough it keeps that size. Follows the pane's resizes and the label's font (zoom).
class ShrinkToPane : public FollowsPane {
public:
    ShrinkToPane(QLabel* label, QWidget* pane);

protected:
    void refit() override;

private:
    QLabel* label;
};

}  // namespace quorvane
