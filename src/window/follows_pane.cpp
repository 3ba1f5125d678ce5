// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/follows_pane.h"

#include "window/fonts.h"

#include <QEvent>
#include <QWidget>

namespace quorvane {

// Calls refit when the pane is resized or the label's font is changed from outside. Both widgets
// are watched through one event filter, and the label owns this object. The font set from outside
// is kept in zoomed, apart from the fitted one the label may be showing.
FollowsPane::FollowsPane(QWidget* label, QWidget* pane) : QObject(label), pane(pane), zoomed(label->font()), fitted(label)
{
    keep_unscaled_font(label);  // the zoom scales the size it was made with, never a fitted one
    pane->installEventFilter(this);
    label->installEventFilter(this);
}

bool FollowsPane::eventFilter(QObject* watched, QEvent* event)
{
    // A change made by set_fitted_font is not a zoom: taking it for one would overwrite zoomed and
    // call refit again.
    if (fitting_font) {
        return false;
    }
    const bool font_changed = watched == fitted && event->type() == QEvent::FontChange;
    if (font_changed) {
        zoomed = fitted->font();
    }
    if (font_changed || (watched == pane && event->type() == QEvent::Resize)) {
        refit();
    }
    return false;
}

void FollowsPane::set_fitted_font(const QFont& font)
{
    if (font != fitted->font()) {
        // setFont delivers the FontChange event before it returns, so the flag needs to be up only
        // around this call.
        fitting_font = true;
        fitted->setFont(font);
        fitting_font = false;
    }
}

}  // namespace quorvane
