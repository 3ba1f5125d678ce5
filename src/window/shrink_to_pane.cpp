// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/shrink_to_pane.h"

#include "window/fonts.h"
#include "window/wrap_to_pane.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace quorvane {

ShrinkToPane::ShrinkToPane(QLabel* label, QWidget* pane) : FollowsPane(label, pane), label(label) {}

void ShrinkToPane::refit()
{
    const int room = pane_room(pane);
    if (room <= 0) {
        return;  // not laid out yet: the first resize fits it
    }
    const QFont font = shrunk_to_fit(zoomed, [&](const QFont& candidate) {
        return std::ceil(QFontMetricsF(candidate).horizontalAdvance(label->text())) > room;
    });
    set_fitted_font(font);
}

}  // namespace quorvane
