// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/cached_legend_item.h"

#include <cmath>

namespace quorvane {

CachedLegendItem::CachedLegendItem(QCPLegend* legend, const QString& text, const QPen& pen, const QString& brief)
    : QCPAbstractLegendItem(legend), label(text), line_pen(pen), brief_label(brief)
{
}

bool CachedLegendItem::show_brief(bool brief)
{
    const bool differs = !brief_label.isEmpty() && brief_label != label;
    brief_shown = brief && differs;
    return differs;
}

CachedLegendItem::Look CachedLegendItem::current_look(double pixel_ratio) const
{
    return {mFont, mTextColor, mParentLegend->iconSize(), mParentLegend->iconTextPadding(), pixel_ratio, brief_shown};
}

// As a graph's entry: the icon, the padding, then the text, as tall as the taller of the two.
QSize CachedLegendItem::content_size(const Look& look) const
{
    for (const Measured& m : measured) {
        if (m.icon_size == look.icon_size && m.icon_text_padding == look.icon_text_padding && m.brief == look.brief &&
            m.font == look.font) {
            return m.size;
        }
    }
    constexpr std::size_t sizes_kept = 16;
    if (measured.size() >= sizes_kept) {
        measured.erase(measured.begin());
    }
    const QRect text =
        QFontMetrics(look.font).boundingRect(0, 0, 0, look.icon_size.height(), Qt::TextDontClip, shown_text());
    const QSize size(look.icon_size.width() + look.icon_text_padding + text.width(),
                     std::max(text.height(), look.icon_size.height()));
    measured.push_back({look.font, look.icon_size, look.icon_text_padding, look.brief, size});
    return size;
}

QSize CachedLegendItem::minimumOuterSizeHint() const
{
    // The pixel ratio leaves the size alone.
    return content_size(current_look(1.0)).grownBy(mMargins);
}

void CachedLegendItem::draw_content(QCPPainter* painter, const Look& look, QPoint origin) const
{
    const QSize content = content_size(look);
    painter->setFont(look.font);
    painter->setPen(QPen(look.text_colour));
    const int text_left = origin.x() + look.icon_size.width() + look.icon_text_padding;
    painter->drawText(text_left, origin.y(), content.width() - (text_left - origin.x()), content.height(),
                      Qt::TextDontClip, shown_text());
    const QRect icon(origin, look.icon_size);
    painter->save();
    painter->setClipRect(icon, Qt::IntersectClip);
    const double middle = icon.top() + icon.height() / 2.0;
    if (painter->modes().testFlag(QCPPainter::pmVectorized)) {
        // SVG output drops the clip: end the line at the icon's edge, as TraceGraph's icon does.
        QPen pen = line_pen;
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->drawLine(QLineF(icon.left(), middle, icon.right(), middle));
    } else {
        // As a graph's icon: past the right edge, clipped, so that the line reaches it.
        painter->setPen(line_pen);
        painter->drawLine(QLineF(icon.left(), middle, icon.right() + 5, middle));
    }
    painter->restore();
}

void CachedLegendItem::draw(QCPPainter* painter)
{
    const double ratio = painter->device()->devicePixelRatioF();
    const Look look = current_look(ratio);
    if (painter->modes().testFlag(QCPPainter::pmNoCaching) || painter->modes().testFlag(QCPPainter::pmVectorized) ||
        ratio != std::round(ratio)) {
        draw_content(painter, look, mRect.topLeft());
        return;
    }
    if (picture.isNull() || !(look == cached)) {
        picture = QImage(content_size(look) * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QCPPainter picture_painter(&picture);
        picture_painter.setAntialiasing(painter->antialiasing());
        draw_content(&picture_painter, look, QPoint(0, 0));
        cached = look;
    }
    // QCPPainter shifts by half a pixel while antialiasing; the picture has that shift inside.
    painter->save();
    painter->setAntialiasing(false);
    painter->drawImage(mRect.topLeft(), picture);
    painter->restore();
}

}  // namespace quorvane
