// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panel_splitter.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// Of every pixel the panes gain or lose, the first gets this share.
constexpr double first_share = 1.0 / 4.0;

}  // namespace

PanelSplitter::PanelSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    // A dragged handle is the user's new split; later resizes share from there.
    connect(this, &QSplitter::splitterMoved, this, &PanelSplitter::take_reference);
}

void PanelSplitter::take_reference()
{
    const QList<int> widths = sizes();
    if (widths.size() == 2) {
        reference_first = widths[0];
        reference_total = widths[0] + widths[1];
    }
}

void PanelSplitter::set_split(int first, int second)
{
    setSizes({first, second});
    // Before its first layout the splitter only notes the widths; it fits them to its real
    // width (less the handle) when it first gets one.
    reference_pending = testAttribute(Qt::WA_PendingResizeEvent) || !testAttribute(Qt::WA_WState_Created);
    if (!reference_pending) {
        take_reference();
    }
}

void PanelSplitter::set_first_share_limit(double share)
{
    if (share == first_share_limit) {
        return;
    }
    first_share_limit = share;
    if (reference_first >= 0 && !reference_pending && count() == 2) {
        QResizeEvent again(size(), size());
        resizeEvent(&again);
    }
}

void PanelSplitter::resizeEvent(QResizeEvent* event)
{
    if (count() != 2 || reference_pending || reference_first < 0) {
        QSplitter::resizeEvent(event);
        if (reference_pending) {
            reference_pending = false;
            take_reference();
        }
        return;
    }
    // Computed from the reference, not from the last widths, so that many small resizes
    // (dragging the window's edge) add up to the same split as one large one.
    const int total = contentsRect().width() - handleWidth();
    int first = reference_first + int(std::lround((total - reference_total) * first_share));
    if (first_share_limit < 1.0) {
        first = std::min(first, int(first_share_limit * total));
    }
    // setSizes lays the panes out in the new geometry (and keeps their minimum widths).
    setSizes({first, total - first});
}

}  // namespace quorvane
