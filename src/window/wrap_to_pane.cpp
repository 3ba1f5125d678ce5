// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/wrap_to_pane.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QStringView>
#include <QWidget>

#include <algorithm>

namespace quorvane {

int pane_room(const QWidget* pane)
{
    return std::max(0, pane->layout() != nullptr ? pane->layout()->contentsRect().width() : pane->width());
}

WrapToPane::WrapToPane(QLabel* label, QWidget* pane) : QObject(label), label(label), pane(pane)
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
    // Most redraws change a value, not the length of a line: the longest line in characters
    // is measured only when it could come near the room.
    const QFontMetricsF metrics(label->font());
    const QString text = label->text();
    qsizetype longest = 0;
    QStringView longest_line;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.size() > longest) {
            longest = line.size();
            longest_line = line;
        }
    }
    const qreal estimate = longest * metrics.horizontalAdvance(QLatin1Char('M'));
    const bool wrap = estimate > 0.8 * room && metrics.horizontalAdvance(longest_line.toString()) > room;
    if (wrap != label->wordWrap()) {
        label->setWordWrap(wrap);
    }
}

}  // namespace quorvane
