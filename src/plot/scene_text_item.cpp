// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/scene_text_item.h"

#include "plot/point_size.h"

namespace quorvane {

namespace {

Qt::Alignment line_alignment(HAlign align)
{
    switch (align) {
    case HAlign::center: return Qt::AlignHCenter;
    case HAlign::right: return Qt::AlignRight;
    case HAlign::left: break;
    }
    return Qt::AlignLeft;
}

double horizontal_anchor(const QRectF& extent, HAlign align)
{
    switch (align) {
    case HAlign::center: return extent.center().x();
    case HAlign::right: return extent.right();
    case HAlign::left: break;
    }
    return extent.left();
}

}  // namespace

SceneTextItem::SceneTextItem(QCustomPlot* plot, const Text& text, QPointF offset, double zoom)
    : QCPAbstractItem(plot), text(text), offset(offset), zoom(zoom), position(createPosition(QLatin1String("anchor")))
{
    font = plot->font();
    font.setPixelSize(qRound(to_pixels(text.size, zoom)));
    font.setBold(text.bold);
    setClipToAxisRect(false);
    if (text.coordinates == Coordinates::box_fraction) {
        // Box fractions run from the lower left; the axis rect's ratios from the top left.
        position->setType(QCPItemPosition::ptAxisRectRatio);
        position->setCoords(text.anchor.x(), 1.0 - text.anchor.y());
    } else {
        position->setType(QCPItemPosition::ptPlotCoords);
        position->setCoords(text.anchor);
    }
}

void SceneTextItem::draw(QCPPainter* painter)
{
    const QFontMetricsF metrics(font);
    const int flags = int(line_alignment(text.h_align)) | Qt::TextDontClip;
    const QRectF block = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), flags, text.text);
    const QRectF local(0, 0, block.width(), block.height());

    // Screen y points down, so a counter-clockwise rotation is a negative angle.
    QTransform rotation;
    rotation.rotate(-text.rotation);
    const QRectF extent = rotation.mapRect(local);
    double anchor_y = 0.0;
    switch (text.v_align) {
    case VAlign::top: anchor_y = extent.top(); break;
    case VAlign::bottom: anchor_y = extent.bottom(); break;
    case VAlign::baseline:
        anchor_y = rotation.map(QPointF(0, local.bottom() - metrics.descent())).y();
        break;
    }
    const QPointF alignment(horizontal_anchor(extent, text.h_align), anchor_y);

    painter->save();
    painter->translate(position->pixelPosition() + offset - alignment);
    painter->setTransform(rotation, true);
    if (text.box) {
        const double margin = text.box->margin * to_pixels(text.size, zoom);
        const double radius = text.box->rounded ? margin : 0.0;
        painter->setOpacity(text.box->opacity);
        painter->setPen(QPen(text.box->edge, to_pixels(1.0, zoom)));
        painter->setBrush(text.box->fill);
        painter->drawRoundedRect(local.adjusted(-margin, -margin, margin, margin), radius, radius);
        painter->setOpacity(1.0);
    }
    painter->setFont(font);
    painter->setPen(text.colour);
    painter->drawText(local, flags, text.text);
    painter->restore();
}

}  // namespace quorvane
