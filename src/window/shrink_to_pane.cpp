// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/shrink_to_pane.h"

#include "window/fonts.h"
#include "window/wrap_to_pane.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace quorvane {

ShrinkToPane::ShrinkToPane(QLabel* label, QWidget* pane)
    : QObject(label), label(label), pane(pane), zoomed(label->font())
{
    keep_unscaled_font(label);  // the zoom scales the size it was made with, never a fitted one
    pane->installEventFilter(this);
    label->installEventFilter(this);
}

bool ShrinkToPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pane && event->type() == QEvent::Resize) {
        fit();
    } else if (watched == label && event->type() == QEvent::FontChange && !fitting_font) {
        zoomed = label->font();
        fit();
    }
    return false;
}

void ShrinkToPane::fit()
{
    const int room = pane_room(pane);
    if (room <= 0) {
        return;  // not laid out yet: the first resize fits it
    }
    QFont font = zoomed;
    while (std::ceil(QFontMetricsF(font).horizontalAdvance(label->text())) > room &&
           font.pointSizeF() > 0.5 * zoomed.pointSizeF()) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    if (font != label->font()) {
        fitting_font = true;
        label->setFont(font);
        fitting_font = false;
    }
}

}  // namespace quorvane
