// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/cached_text_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <cmath>

namespace quorvane {

bool CachedTextLabel::paints_itself() const
{
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    return !rich && !wordWrap() && indent() <= 0 && frameWidth() == 0 && isEnabled() &&
           !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) && pixmap().isNull() &&
           alignment() == (Qt::AlignLeft | Qt::AlignTop) && layoutDirection() == Qt::LeftToRight &&
           !text().isRightToLeft();
}

void CachedTextLabel::paintEvent(QPaintEvent* event)
{
    if (!paints_itself()) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel hands a plain text to the style, which draws it in the label's text colour
    // with QPainter::drawText: lines one under the other, each from a whole pixel.
    const QString& shown = text();
    if (shown.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const double leading = QFontMetricsF(font()).leading();
    layouts.next_round();
    double top = 0.0;
    for (const QString& line : shown.split(u'\n')) {
        const std::shared_ptr<const LaidOutText> laid_out = layouts.get(line, font(), Qt::AlignLeft);
        const QRectF block(QPointF(area.left(), area.top() + top), laid_out->size());
        // A glyph may reach a little past its line's block.
        const double reach = block.height();
        if (block.adjusted(-reach, -reach, reach, reach).intersects(event->rect())) {
            laid_out->draw(painter, block);
        }
        top = std::ceil(top + laid_out->size().height() + leading);
    }
}

}  // namespace quorvane
