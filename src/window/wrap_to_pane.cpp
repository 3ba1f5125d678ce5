// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/wrap_to_pane.h"

#include "window/cached_text_label.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace quorvane {

int pane_room(const QWidget* pane)
{
    if (pane->layout() == nullptr) {
        return pane->width();
    }
    const int laid_out = pane->layout()->contentsRect().width();
    if (laid_out > 0 || !pane->isVisible()) {
        return std::max(0, laid_out);
    }
    // Shown, but its layout set aside until next activated (a zoom changed the fonts): the
    // room its margins leave in the pane's present width.
    const QMargins margins = pane->layout()->contentsMargins();
    return std::max(0, pane->contentsRect().width() - margins.left() - margins.right());
}

WrapToPane::WrapToPane(CachedTextLabel* label, QWidget* pane) : QObject(label), label(label), pane(pane)
{
    pane->installEventFilter(this);
}

bool WrapToPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pane && event->type() == QEvent::Resize) {
        fit();
    }
    return false;
}

void WrapToPane::fit()
{
    const int room = pane_room(pane);
    if (room <= 0) {
        return;  // not laid out yet: the first resize fits it
    }
    // The label keeps the layouts of its lines, which a redraw lays out anyway: measuring
    // them costs nothing more.
    label->set_wrapping(label->text_width() > room);
}

}  // namespace quorvane
