// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/scene_text_item.h"

#include "plot/boxed_text_images.h"
#include "plot/device_image.h"
#include "plot/label_placer.h"
#include "plot/point_size.h"
#include "plot/raster_stroke.h"
#include "plot/text_layouts.h"

#include <algorithm>
#include <cmath>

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

SceneTextItem::SceneTextItem(QCustomPlot* plot, const Text& text, QPointF offset, double zoom, TextLayouts* layouts,
                             BoxedTextImages* images)
    : QCPAbstractItem(plot),
      text(text),
      offset(offset),
      zoom(zoom),
      position(createPosition(QLatin1String("anchor"))),
      layouts(layouts),
      images(images)
{
    font = plot->font();
    font_pixels = qRound(to_pixels(text.size, zoom));
    font.setPixelSize(std::max(font_pixels, 1));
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

const LaidOutText& SceneTextItem::laid_out()
{
    if (!lines || lines_font != font || lines_broken != broken) {
        const int flags = int(line_alignment(text.h_align)) | Qt::TextDontClip;
        const QString& shown = drawn_text();
        lines = layouts != nullptr ? layouts->get(shown, font, flags)
                                   : std::make_shared<const LaidOutText>(shown, font, flags);
        lines_font = font;
        lines_broken = broken;
    }
    return *lines;
}

SceneTextItem::Layout SceneTextItem::layout()
{
    return layout(position->pixelPosition());
}

SceneTextItem::Layout SceneTextItem::layout(QPointF anchor)
{
    const LaidOutText& block = laid_out();
    Layout l;
    l.local = QRectF(QPointF(0, 0), block.size());

    // Screen y points down, so a counter-clockwise rotation is a negative angle.
    l.rotation.rotate(-(text.rotation + turned));
    const QRectF extent = l.rotation.mapRect(l.local);
    double anchor_y = 0.0;
    switch (text.v_align) {
    case VAlign::top: anchor_y = extent.top(); break;
    case VAlign::bottom: anchor_y = extent.bottom(); break;
    case VAlign::baseline:
        anchor_y = l.rotation.map(QPointF(0, l.local.bottom() - block.descent())).y();
        break;
    }
    const HAlign side = !flipped ? text.h_align
                        : text.h_align == HAlign::right ? HAlign::left
                        : text.h_align == HAlign::left  ? HAlign::right
                                                        : HAlign::center;
    const QPointF alignment(horizontal_anchor(extent, side), anchor_y);
    // On the other side, as far off the anchor as on its own.
    l.anchor = anchor + (flipped ? QPointF(-offset.x(), offset.y()) : offset);
    l.origin = l.anchor - alignment;
    l.margin = text.box ? text.box->margin * font.pixelSize() : 0.0;
    return l;
}

QString SceneTextItem::drawn_text() const
{
    if (!broken) {
        return text.text;
    }
    // At the space nearest the middle.
    const qsizetype middle = text.text.size() / 2;
    qsizetype at = -1;
    for (qsizetype i = 1; i + 1 < text.text.size(); ++i) {
        if (text.text[i] == QLatin1Char(' ') && (at < 0 || std::abs(i - middle) < std::abs(at - middle))) {
            at = i;
        }
    }
    if (at < 0) {
        return text.text;
    }
    QString two_lines = text.text;
    two_lines[at] = QLatin1Char('\n');
    return two_lines;
}

QRectF SceneTextItem::extent_of(const Layout& at)
{
    return at.rotation.mapRect(at.local.adjusted(-at.margin, -at.margin, at.margin, at.margin)).translated(at.origin);
}

namespace {

// The largest scale, at most 1, that keeps `extent` shrunk towards `anchor` inside `bounds`.
double fitting_scale(const QRectF& extent, QPointF anchor, const QRectF& bounds)
{
    double scale = 1.0;
    const auto limit = [&scale](double room, double reach) {
        if (reach > room && reach > 0.0) {
            scale = std::min(scale, std::max(room, 0.0) / reach);
        }
    };
    limit(anchor.x() - bounds.left(), anchor.x() - extent.left());
    limit(bounds.right() - anchor.x(), extent.right() - anchor.x());
    limit(anchor.y() - bounds.top(), anchor.y() - extent.top());
    limit(bounds.bottom() - anchor.y(), extent.bottom() - anchor.y());
    return scale;
}

}  // namespace

void SceneTextItem::place(LabelPlacer& placer)
{
    const int own_pixels = movable ? font_pixels : std::max(int(std::floor(font_pixels * squeeze)), 1);
    font.setPixelSize(std::max(own_pixels, 1));
    flipped = false;
    nudge = QPointF();
    broken = false;
    turned = 0.0;
    Layout l = layout();
    if (!movable && text.rotation != 0.0 && text.coordinates == Coordinates::data &&
        extent_of(l).left() < mParentPlot->xAxis->axisRect()->rect().left()) {
        // A caption turned along a line near the box's left edge (a short settling time) goes
        // to the line's other side rather than over the tick labels.
        flipped = true;
        l = layout();
    }
    // Zoomed in on a narrow map, a label wider than the room it keeps to (the double pole's
    // beside the real axis) goes on two lines there.
    if (!movable && zoom > 1.0 && kept_off != nullptr && clear_room && text.rotation == 0.0 &&
        !text.text.contains(QLatin1Char('\n')) && text.text.trimmed().contains(QLatin1Char(' ')) &&
        extent_of(l).width() + 4.0 > clear_room->width()) {
        broken = true;
        const Layout other = layout();
        if (extent_of(other).width() < extent_of(l).width()) {
            l = other;
        } else {
            broken = false;
        }
    }
    if (!movable) {
        // A boxed text placed on the plot box (the badge) stays inside it, zoomed in or in a
        // box narrowed by a dock.
        // A boxed text in the plane (the failure warning) too, unless kept clear elsewhere.
        const bool in_box = text.box && (text.coordinates == Coordinates::box_fraction || !clear_room);
        const QRectF room = in_box ? placer.bounds().intersected(QRectF(mParentPlot->xAxis->axisRect()->rect()))
                                   : placer.bounds();
        // A boxed text in the plane (a mark's veiled label) that runs past the box's side
        // while narrower than it moves along the box to fit, rather than being drawn smaller.
        const QRectF extent = extent_of(l);
        if (in_box && text.coordinates == Coordinates::data) {
            if (extent.width() + 4.0 <= room.width() && extent.top() >= room.top() && extent.bottom() <= room.bottom()) {
                // A couple of pixels off the frame.
                const QRectF inside = room.adjusted(2.0, 0.0, -2.0, 0.0);
                nudge.setX(extent.right() > inside.right()  ? inside.right() - extent.right()
                           : extent.left() < inside.left() ? inside.left() - extent.left()
                                                           : 0.0);
            }
        }
        const auto fitting = [&](const Layout& at, const QRectF& drawn) {
            double share = nudge.isNull() ? fitting_scale(drawn, at.anchor, room) : 1.0;
            if (fit_room) {
                share = std::min({share, fit_room->width() / drawn.width(), fit_room->height() / drawn.height()});
            }
            return share;
        };
        double scale = fitting(l, extent);
        // Another way to lay the text out (`change` sets it, `undo` takes it back), kept where
        // it lets the text be drawn larger.
        const auto keep_if_larger = [&](const auto& change, const auto& undo) {
            change();
            const Layout other = layout();
            const double other_scale = fitting(other, extent_of(other));
            if (other_scale > scale) {
                l = other;
                scale = other_scale;
            } else {
                undo();
            }
        };
        // Far too wide for its room (the title beside the map at 250 %): on two lines, where
        // that lets it be drawn larger.
        if (may_break && !broken && scale < break_below && text.rotation == 0.0 && !text.text.contains(QLatin1Char('\n')) &&
            text.text.trimmed().contains(QLatin1Char(' '))) {
            keep_if_larger([this] { broken = true; }, [this] { broken = false; });
        }
        // Zoomed in on a narrow map, a label beside an axis that runs off the canvas (ωd right of
        // the imaginary axis, in the narrow unstable half) goes to the axis's other side, where
        // that lets it be drawn larger.
        if (zoom > 1.0 && kept_off != nullptr && scale < 1.0 && text.h_align != HAlign::center &&
            text.rotation == 0.0) {
            keep_if_larger([this] { flipped = true; }, [this] { flipped = false; });
        }
        // A region too narrow for its name across (the unstable half-plane in a narrow map)
        // holds it upright at a size that reads.
        if (fit_room && scale < 1.0 && text.rotation == 0.0) {
            keep_if_larger([this] { turned = 90.0; }, [this] { turned = 0.0; });
        }
        if (scale < 1.0) {
            font.setPixelSize(std::max(int(std::floor(own_pixels * scale)), 1));
            l = layout();
        }
    }
    shrunk_to_fit = font.pixelSize() < own_pixels;
    no_room = false;
    on_lines = false;
    QRectF drawn = extent_of(l).translated(nudge);
    shift = nudge;
    left_out = false;
    if (!movable) {
        if (clear_room) {
            // Off the marks and the texts before it, to the nearest free place in its room.
            // Off the scene's lines too where it can be, snug beside what is in its way.
            const bool keeps_off = kept_off != nullptr && !kept_off->empty();
            // Zoomed in on a narrow map, a label that runs out of its room at both of its
            // places (beside the axis, and on its other side) moves along into it first.
            if (zoom > 1.0 && kept_off != nullptr && drawn.width() + 4.0 <= clear_room->width()) {
                const QRectF inside = clear_room->adjusted(2.0, 0.0, -2.0, 0.0);
                const double along = drawn.right() > inside.right() ? inside.right() - drawn.right()
                                     : drawn.left() < inside.left() ? inside.left() - drawn.left()
                                                                    : 0.0;
                nudge.rx() += along;
                drawn.translate(along, 0.0);
            }
            std::optional<QPointF> found;
            if (keeps_off) {
                found = snug_shift(drawn, *clear_room, placer.taken_extents(), *kept_off, &on_lines);
            }
            if (on_lines && text.h_align != HAlign::center && text.rotation == 0.0) {
                // No place beside its anchor clear of the lines: on the anchor's other side
                // (ωd left of the imaginary axis where the right half has no room for it).
                const bool was_flipped = flipped;
                flipped = !was_flipped;
                const QRectF other_side = extent_of(layout());
                bool hides = false;
                const std::optional<QPointF> there =
                    snug_shift(other_side, *clear_room, placer.taken_extents(), *kept_off, &hides);
                if (there && !hides) {
                    drawn = other_side;
                    found = there;
                    on_lines = false;
                    nudge = QPointF();
                } else {
                    flipped = was_flipped;
                }
            }
            on_lines = on_lines || (!found && keeps_off);
            if (!found) {
                found = free_shift(drawn, *clear_room, placer.taken_extents());
            }
            if (found) {
                shift = nudge + *found;
                drawn.translate(*found);
            } else {
                no_room = true;
            }
        }
        placer.add_fixed(text.text, drawn);
    } else if (const std::optional<QPointF> found = placer.place(text.text, drawn)) {
        shift = *found;
    } else {
        left_out = true;
    }
}

QRectF SceneTextItem::extent_at(QPointF anchor)
{
    const int drawn_pixels = font.pixelSize();
    font.setPixelSize(std::max(font_pixels, 1));
    const QRectF extent = extent_of(layout(anchor));
    font.setPixelSize(drawn_pixels);
    return extent;
}

void SceneTextItem::draw(QCPPainter* painter)
{
    if (left_out) {
        return;  // no room: the Characteristics block lists the value
    }
    const Layout l = layout();
    const QPointF origin = l.origin + shift;
    const double height = l.local.height();
    // Moved off its mark by more than a line and a half: a thin line leads back to it. Not
    // from a region's name (the unstable half-plane's), which names all of it.
    if (!fit_room && std::hypot(shift.x(), shift.y()) > 1.5 * height) {
        const QRectF moved = l.rotation.mapRect(l.local).translated(origin);
        const QPointF near(std::clamp(l.anchor.x(), moved.left(), moved.right()),
                           std::clamp(l.anchor.y(), moved.top(), moved.bottom()));
        painter->setPen(QPen(text.colour, to_pixels(0.5, zoom)));
        painter->drawLine(l.anchor, near);
    }

    if (text.box && draw_from_image(painter, l, origin)) {
        return;
    }
    painter->save();
    painter->translate(origin);
    painter->setTransform(l.rotation, true);
    paint_block(*painter, l);
    painter->restore();
}

void SceneTextItem::paint_block(QPainter& painter, const Layout& l)
{
    if (text.box) {
        const double margin = l.margin;
        const double radius = text.box->rounded ? margin : 0.0;
        painter.setOpacity(text.box->opacity);
        painter.setPen(QPen(text.box->edge, to_pixels(1.0, zoom)));
        painter.setBrush(text.box->fill);
        const QRectF box = l.local.adjusted(-margin, -margin, margin, margin);
        if (!draw_rect_on_image(painter, box, radius)) {
            painter.drawRoundedRect(box, radius, radius);
        }
        painter.setOpacity(1.0);
    }
    painter.setFont(font);
    painter.setPen(text.colour);
    lines->draw(painter, l.local);
}

bool SceneTextItem::draw_from_image(QCPPainter* painter, const Layout& l, QPointF origin)
{
    const std::optional<double> copyable = copyable_scale(*painter);
    if (images == nullptr || text.rotation + turned != 0.0 || !copyable || painter->modes().testFlag(QCPPainter::pmVectorized)) {
        return false;
    }
    const double scale = *copyable;
    // The box's edge and the antialiasing around it, in device pixels from the block's origin.
    const double reach = l.margin + to_pixels(1.0, zoom);
    const QPointF start = painter->deviceTransform().map(origin);
    const QRectF block(start + scale * l.local.topLeft(), scale * l.local.size());
    const DevicePixels pixels = device_pixels(block, scale * reach + 1.0);
    const BoxedTextImages::Look look{.text = drawn_text(),
                                     .font = font,
                                     .flags = int(line_alignment(text.h_align)),
                                     .colour = text.colour,
                                     .box = *text.box,
                                     .edge_width = to_pixels(1.0, zoom),
                                     .scale = scale,
                                     .origin = start - QPointF(pixels.corner),
                                     .size = pixels.size,
                                     .hints = int(painter->renderHints()),
                                     .dpi = painter->device()->logicalDpiY()};
    const QImage& image = images->get(look, [&](QPainter& on_image) { paint_block(on_image, l); });
    draw_device_image(*painter, pixels.corner, image);
    return true;
}

}  // namespace quorvane
