// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/cached_text_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <cmath>
#include <memory>
#include <vector>

namespace quorvane {

bool CachedTextLabel::paints_itself() const
{
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    return !rich && !wordWrap() && indent() <= 0 && frameWidth() == 0 && isEnabled() &&
           !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) && pixmap().isNull() &&
           (alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft && layoutDirection() == Qt::LeftToRight &&
           !text().isRightToLeft();
}

void CachedTextLabel::paintEvent(QPaintEvent* event)
{
    if (!paints_itself()) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel hands a plain text to the style, which draws it in the label's text colour
    // with QPainter::drawText: lines one under the other, each from a whole pixel, the block
    // aligned vertically in the label.
    const QString& shown = text();
    if (shown.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const double leading = QFontMetricsF(font()).leading();
    layouts.next_round();
    const QStringList lines = shown.split(u'\n');
    std::vector<std::shared_ptr<const LaidOutText>> laid_out;
    std::vector<double> tops;
    double height = -leading;
    for (const QString& line : lines) {
        laid_out.push_back(layouts.get(line, font(), Qt::AlignLeft));
        height = std::ceil(height + leading);
        tops.push_back(height);
        height += laid_out.back()->size().height();
    }
    double offset = 0.0;
    if (alignment() & Qt::AlignBottom) {
        offset = area.height() - height;
    } else if (alignment() & Qt::AlignVCenter) {
        offset = (area.height() - height) / 2.0;
    }
    for (std::size_t i = 0; i < laid_out.size(); ++i) {
        const QRectF block(QPointF(area.left(), area.top() + offset + tops[i]), laid_out[i]->size());
        // A glyph may reach a little past its line's block.
        const double reach = block.height();
        if (block.adjusted(-reach, -reach, reach, reach).intersects(event->rect())) {
            laid_out[i]->draw(painter, block);
        }
    }
}

}  // namespace quorvane
