// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/wrap_to_pane.h"

#include "window/cached_text_label.h"
#include "window/fonts.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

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

WrapToPane::WrapToPane(CachedTextLabel* label, QWidget* pane) : FollowsPane(label, pane), label(label) {}

namespace {

// The widest row the text can be broken into: a word, after its line's indent, which every
// row of the line keeps.
double widest_word(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    double widest = 0.0;
    for (const QString& line : text.split(u'\n')) {
        qsizetype indent = 0;
        while (indent < line.size() && line[indent] == u' ') {
            ++indent;
        }
        const QString lead = line.left(indent);
        for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
            widest = std::max(widest, metrics.horizontalAdvance(lead + word));
        }
    }
    return widest;
}

// The characters of the longest row the text can be broken into, its line's indent included.
qsizetype longest_word(const QString& text)
{
    qsizetype longest = 0;
    qsizetype indent = 0;
    qsizetype word = 0;
    bool leading = true;
    for (const QChar c : text) {
        if (c == u'\n') {
            indent = word = 0;
            leading = true;
        } else if (c == u' ') {
            indent += leading ? 1 : 0;
            word = 0;
        } else {
            leading = false;
            longest = std::max(longest, indent + ++word);
        }
    }
    return longest;
}

}  // namespace

void WrapToPane::fit_font(int room)
{
    QFont font = zoomed;
    const QMargins margins = label->contentsMargins();
    const double words_room = room - margins.left() - margins.right() - 2 * label->margin();
    // Only a text wider than the pane can hold a word wider than it, and only a word of as many
    // characters as the widest character's width fills: a redraw counts them, no more.
    const bool may_not_fit = label->text_width() > room &&
                             double(longest_word(label->text())) * QFontMetricsF(zoomed).maxWidth() > words_room;
    if (label->font() != zoomed || may_not_fit) {
        font = shrunk_to_fit(zoomed, [&](const QFont& candidate) {
            return std::ceil(widest_word(label->text(), candidate)) > words_room;
        });
    }
    set_fitted_font(font);
}

void WrapToPane::refit()
{
    const int room = pane_room(pane);
    if (room <= 0) {
        return;  // not laid out yet: the first resize fits it
    }
    fit_font(room);
    // The label keeps the layouts of its lines, which a redraw lays out anyway: measuring
    // them costs nothing more.
    label->set_wrapping(label->text_width() > room);
}

}  // namespace quorvane
