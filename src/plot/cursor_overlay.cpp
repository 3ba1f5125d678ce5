// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/cursor_overlay.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

constexpr double ring_radius = 4.5;
constexpr double ring_gap = 4.0;  // between the ring and the readout box
constexpr double padding = 5.0;   // inside the readout box
constexpr double swatch_gap = 5.0;
// Keyboard steps as fractions of the x range.
constexpr double small_step = 1.0 / 200.0;
constexpr double large_step = 1.0 / 20.0;
const QColor line_colour{0x30, 0x30, 0x30, 170};
const QColor ring_colour{0x10, 0x10, 0x10};
const QColor box_fill{0xFF, 0xFF, 0xFF, 235};
const QColor box_edge{0x80, 0x80, 0x80};
const QColor text_colour{0x00, 0x00, 0x00};

}  // namespace

Eigen::Index nearest_sample(const Eigen::ArrayXd& x, double value)
{
    const double* begin = x.data();
    const double* end = begin + x.size();
    const Eigen::Index above = std::lower_bound(begin, end, value) - begin;
    if (above == 0) {
        return 0;
    }
    if (above == x.size()) {
        return x.size() - 1;
    }
    return value - x[above - 1] <= x[above] - value ? above - 1 : above;
}

QRectF place_readout(QPointF ring, double radius, QSizeF size, const QRectF& canvas)
{
    // Diagonal to the ring by more than its radius on both axes, so it never covers it.
    const double gap = radius + ring_gap;
    double left = ring.x() + gap;
    if (left + size.width() > canvas.right()) {
        left = ring.x() - gap - size.width();
    }
    double top = ring.y() - gap - size.height();
    if (top < canvas.top()) {
        top = ring.y() + gap;
    }
    // A canvas too small for the box on either side still keeps it inside.
    left = std::clamp(left, canvas.left(), std::max(canvas.left(), canvas.right() - size.width()));
    top = std::clamp(top, canvas.top(), std::max(canvas.top(), canvas.bottom() - size.height()));
    return {QPointF(left, top), size};
}

CursorOverlay::CursorOverlay(QCustomPlot* plot, const QString& layer_name) : QCPLayerable(plot, layer_name)
{
    // Logical while hidden: a buffered layer costs a full-size clear and blend per replot.
    layer()->setMode(QCPLayer::lmLogical);
}

void CursorOverlay::set_curve(Eigen::ArrayXd x, Eigen::ArrayXd y, ReadoutSource readout)
{
    xs = std::move(x);
    ys = std::move(y);
    source = std::move(readout);
    if (!sample) {
        return;
    }
    if (xs.size() == 0) {
        hide();
        return;
    }
    sample = nearest_sample(xs, anchor_x);
    refresh_readout();
}

QStringList CursorOverlay::readout_text() const
{
    QStringList text;
    for (const ReadoutLine& line : lines) {
        text << line.text;
    }
    return text;
}

void CursorOverlay::show_at(double x, Kind how)
{
    if (xs.size() == 0) {
        return;
    }
    go_to(nearest_sample(xs, x), how);
}

void CursorOverlay::show_in_middle()
{
    if (xs.size() != 0) {
        show_at(0.5 * (xs[0] + xs[xs.size() - 1]), Kind::keyboard);
    }
}

void CursorOverlay::go_to(Eigen::Index index, Kind how)
{
    const bool was_shown = shown();
    // The pointer passing over a keyboard cursor moves it but leaves it a keyboard cursor.
    if (!was_shown || how == Kind::keyboard) {
        kind = how;
    }
    anchor_x = xs[index];
    if (was_shown && *sample == index) {
        return;
    }
    sample = index;
    refresh_readout();
    if (!was_shown) {
        layer()->setMode(QCPLayer::lmBuffered);
    }
    // After a change of mode the buffers are set up again, so this replots everything once.
    layer()->replot();
    if (!was_shown) {
        emit shown_changed(true);
    }
}

void CursorOverlay::hide()
{
    if (!shown()) {
        return;
    }
    sample.reset();
    layer()->setMode(QCPLayer::lmLogical);
    mParentPlot->replot();
    refresh_readout();
    emit shown_changed(false);
}

void CursorOverlay::refresh_readout()
{
    const QString before = readout_text().join('\n');
    lines.clear();
    if (sample && source) {
        lines = source(*sample, xs[*sample], ys[*sample]);
    }
    const QString after = readout_text().join('\n');
    if (after != before) {
        emit readout_changed(after);
    }
}

void CursorOverlay::pointer_moved(QPointF position)
{
    if (QRectF(mParentPlot->axisRect()->rect()).contains(position)) {
        show_at(mParentPlot->xAxis->pixelToCoord(position.x()), Kind::mouse);
    } else if (shown() && kind == Kind::mouse) {
        hide();
    }
}

void CursorOverlay::pointer_left()
{
    if (shown() && kind == Kind::mouse) {
        hide();
    }
}

void CursorOverlay::focus_lost()
{
    if (keyboard_shown()) {
        hide();
    }
}

bool CursorOverlay::key(const QKeyEvent& event, bool act)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    if ((modifiers != Qt::NoModifier && !shift) || xs.size() == 0) {
        return false;
    }
    const Eigen::Index last = xs.size() - 1;
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (act) {
            if (!shown()) {
                show_in_middle();
            } else {
                const double step = (shift ? large_step : small_step) * (xs[last] - xs[0]);
                const double x = xs[*sample] + (event.key() == Qt::Key_Left ? -step : step);
                show_at(x, Kind::keyboard);
            }
        }
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (shift) {
            return false;
        }
        if (act) {
            go_to(event.key() == Qt::Key_Home ? 0 : last, Kind::keyboard);
        }
        return true;
    case Qt::Key_Escape:
        if (shift || !shown()) {
            return false;
        }
        if (act) {
            hide();
        }
        return true;
    default:
        return false;
    }
}

QSizeF CursorOverlay::readout_size() const
{
    const QFontMetricsF metrics(mParentPlot->font());
    double width = 0.0;
    for (const ReadoutLine& line : lines) {
        double line_width = metrics.horizontalAdvance(line.text);
        if (line.swatch.isValid()) {
            line_width += metrics.ascent() + swatch_gap;
        }
        width = std::max(width, line_width);
    }
    return {std::ceil(width) + 2 * padding, metrics.height() * double(lines.size()) + 2 * padding};
}

CursorGeometry CursorOverlay::geometry() const
{
    CursorGeometry geometry;
    if (!sample) {
        return geometry;
    }
    const QRectF box = mParentPlot->axisRect()->rect();
    // Whole pixels keep the thin line sharp.
    const double x = std::round(mParentPlot->xAxis->coordToPixel(xs[*sample]));
    const double y = mParentPlot->yAxis->coordToPixel(ys[*sample]);
    geometry.line = QLineF(x, box.top(), x, box.bottom());
    geometry.ring_radius = ring_radius;
    geometry.ring_shown = std::isfinite(y) && y >= box.top() - ring_radius && y <= box.bottom() + ring_radius;
    geometry.ring_centre = QPointF(x, std::isfinite(y) ? std::clamp(y, box.top(), box.bottom()) : box.bottom());
    geometry.readout = place_readout(geometry.ring_centre, ring_radius, readout_size(),
                                     QRectF(mParentPlot->rect()));
    return geometry;
}

void CursorOverlay::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    painter->setAntialiasing(true);
}

void CursorOverlay::draw(QCPPainter* painter)
{
    if (!sample) {
        return;
    }
    const CursorGeometry geometry = this->geometry();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(line_colour, 1.0));
    painter->drawLine(geometry.line);
    if (geometry.ring_shown) {
        // A white halo keeps the ring visible on the curve it sits on.
        painter->setPen(QPen(Qt::white, 3.5));
        painter->drawEllipse(geometry.ring_centre, ring_radius, ring_radius);
        painter->setPen(QPen(ring_colour, 1.5));
        painter->drawEllipse(geometry.ring_centre, ring_radius, ring_radius);
    }

    const QRectF& box = geometry.readout;
    painter->setPen(QPen(box_edge, 1.0));
    painter->setBrush(box_fill);
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
    const QFontMetricsF metrics(mParentPlot->font());
    painter->setFont(mParentPlot->font());
    double baseline = box.top() + padding + metrics.ascent();
    for (const ReadoutLine& line : lines) {
        double left = box.left() + padding;
        if (line.swatch.isValid()) {
            const double side = metrics.ascent() * 0.8;
            painter->setPen(Qt::NoPen);
            painter->setBrush(line.swatch);
            painter->drawRect(QRectF(left, baseline - side, side, side));
            left += metrics.ascent() + swatch_gap;
        }
        painter->setPen(text_colour);
        painter->drawText(QPointF(left, baseline), line.text);
        baseline += metrics.height();
    }
}

}  // namespace quorvane
