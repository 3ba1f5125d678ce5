// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/cursor_overlay.h"

#include "plot/screen_painter.h"

#include "plot/edges.h"
#include "plot/label_placer.h"
#include "plot/raster_stroke.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quorvane {

namespace {

constexpr double ring_radius = 4.5;
// Inside the readout box and around it, in proportion to its font: 5 pixels at 100 %.
constexpr double smallest_padding = 5.0;
constexpr double padding_per_font_pixel = 0.36;
constexpr double ring_halo = 3.0;  // drawn beyond the ring's radius
constexpr double swatch_gap = 5.0;
// Keyboard steps as fractions of the x range.
constexpr double small_step = 1.0 / 200.0;
constexpr double large_step = 1.0 / 20.0;
const QColor line_colour{0x30, 0x30, 0x30, 170};
const QColor ring_colour{0x10, 0x10, 0x10};
// Over curves and the grid alone, which show faintly through it; over a text, which would
// read through it as a smudge behind its own, the box hides all beneath.
const QColor box_fill{0xFF, 0xFF, 0xFF, 235};
const QColor opaque_box_fill{0xFF, 0xFF, 0xFF};
const QColor box_edge{0x80, 0x80, 0x80};
const QColor text_colour{0x00, 0x00, 0x00};

double readout_padding(int font_pixels)
{
    return std::max(smallest_padding, std::round(padding_per_font_pixel * font_pixels));
}

// The ring with its white halo, centred on `centre`.
void draw_ring(QPainter& painter, const QPointF& centre)
{
    painter.setBrush(Qt::NoBrush);
    // A white halo keeps the ring visible on the curve it sits on.
    painter.setPen(QPen(Qt::white, 3.5));
    painter.drawEllipse(centre, ring_radius, ring_radius);
    painter.setPen(QPen(ring_colour, 1.5));
    painter.drawEllipse(centre, ring_radius, ring_radius);
}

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

CursorPaintBuffer::CursorPaintBuffer(const QSize& size, double pixel_ratio, std::function<QRegion()> painted)
    : QCPPaintBufferPixmap(size, pixel_ratio), painted(std::move(painted))
{
    mBuffer.fill(Qt::transparent);
}

QCPPainter* CursorPaintBuffer::startPainting()
{
    return with_scaled_hairlines(QCPPaintBufferPixmap::startPainting(), mDevicePixelRatio);
}

void CursorPaintBuffer::reallocateBuffer()
{
    QCPPaintBufferPixmap::reallocateBuffer();
    mBuffer.fill(Qt::transparent);
    drawn = QRegion();
}

void CursorPaintBuffer::clear(const QColor& colour)
{
    if (!drawn.isEmpty()) {
        QPainter painter(&mBuffer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);  // the pixmap scales by its own ratio
        for (const QRect& rect : drawn) {
            painter.fillRect(rect, colour);
        }
    }
    drawn = painted() & QRect(QPoint(0, 0), mSize);
}

void CursorPaintBuffer::draw(QCPPainter* painter) const
{
    if (painter == nullptr || !painter->isActive()) {
        return;
    }
    for (const QRect& rect : drawn) {
        const QRectF source(QPointF(rect.topLeft()) * mDevicePixelRatio, QSizeF(rect.size()) * mDevicePixelRatio);
        painter->drawPixmap(QRectF(rect), mBuffer, source);
    }
}

CursorOverlay::CursorOverlay(QCustomPlot* plot, const QString& layer_name) : QCPLayerable(plot, layer_name)
{
    // Logical while hidden: a buffered layer costs a full-size clear and blend per replot.
    layer()->setMode(QCPLayer::lmLogical);
}

void CursorOverlay::set_curve(SharedSamples x, SharedSamples y, ReadoutSource readout)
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
    // The place as last drawn is kept through the new curves to come.
    if (!following_curve) {
        following_curve = true;
        keep_placed();
    }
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
    // Moved by the user: its readout looks for a place afresh.
    following_curve = false;
    kept.reset();
    sample = index;
    refresh_readout();
    if (!was_shown) {
        layer()->setMode(QCPLayer::lmBuffered);
    }
    // Showing changes the layer's mode: the buffers are set up again in a full replot.
    if (!was_shown || !replot_layer) {
        layer()->replot();
    } else {
        replot_layer();
    }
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
    following_curve = false;
    kept.reset();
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
    if (after == before) {
        return;
    }
    lay_out_readout();
    emit readout_changed(after);
}

void CursorOverlay::lay_out_readout(const QFont& font, double wrap, bool brief)
{
    readout_font = font;
    laid_wrap = wrap;
    laid_brief = brief;
    const QFontMetricsF metrics(font);
    line_height = std::ceil(metrics.height());
    swatch_side = std::round(metrics.ascent() * 0.8);
    padding = readout_padding(font.pixelSize());
    rows.clear();
    double width = 0.0;
    const auto add_row = [&](const QString& text, const QColor& swatch, double indent) {
        Row& row = rows.emplace_back();
        row.text = prepared_text(text, font);
        row.swatch = swatch;
        row.indent = indent;
        width = std::max(width, indent + row.text.size().width());
    };
    for (const ReadoutLine& line : lines) {
        const QString& text = brief && !line.brief.isEmpty() ? line.brief : line.text;
        const double indent = line.swatch.isValid() ? swatch_side + swatch_gap : 0.0;
        if (wrap <= 0.0 || indent + metrics.horizontalAdvance(text) <= wrap) {
            add_row(text, line.swatch, indent);
            continue;
        }
        // Broken after a comma or a colon and the space after it, as many pieces a row as fit;
        // the rows after the first indented a little further than the first.
        static const QRegularExpression breaks(QStringLiteral("(?<=[,:] )"));
        const QStringList pieces = text.split(breaks, Qt::SkipEmptyParts);
        const double deeper = indent + std::round(metrics.horizontalAdvance(QStringLiteral("  ")));
        QString row;
        bool first = true;
        for (const QString& piece : pieces) {
            const double at = first ? indent : deeper;
            if (!row.isEmpty() && at + metrics.horizontalAdvance((row + piece).trimmed()) > wrap) {
                add_row(row.trimmed(), first ? line.swatch : QColor(), at);
                row.clear();
                first = false;
            }
            row += piece;
        }
        add_row(row.trimmed(), first ? line.swatch : QColor(), first ? indent : deeper);
    }
    readout_size = QSizeF(std::ceil(width) + 2 * padding, line_height * double(rows.size()) + 2 * padding);
    places_kept.reset();
}

const QStaticText& CursorOverlay::prepared_text(const QString& text, const QFont& font)
{
    for (Prepared& kept : prepared) {
        if (kept.text == text && kept.font == font) {
            kept.used = layout_round;
            return kept.prepared;
        }
    }
    Prepared& made = prepared.emplace_back(Prepared{text, font, QStaticText(text), layout_round});
    made.prepared.setTextFormat(Qt::PlainText);
    made.prepared.prepare(QTransform(), font);
    return made.prepared;
}

void CursorOverlay::lay_out_readout()
{
    // A new curve under the cursor changes a value or two; the other texts keep their layout
    // from the last fitting or the one before.
    ++layout_round;
    std::erase_if(prepared, [this](const Prepared& kept) { return kept.used + 2 < layout_round; });
    if (following_curve && kept && keep_layout()) {
        return;
    }
    kept.reset();
    QFont font = mParentPlot->font();
    lay_out_readout(font);
    const ReadoutRoom* room = lines.empty() ? nullptr : this->room();
    if (room == nullptr) {
        return;
    }
    fitted_box = room->box;
    fitted_legend = room->legend;
    fitted_smallest = room->smallest_font_pixels;
    fitted_marks = marks_of(*room);
    int pixels = font.pixelSize();
    // A corner of the box that holds it clear of the legend, the badges and the title.
    const auto fits = [this, room] { return clear_corner(*room, readout_size, padding); };
    // Below the tick labels' size at 100 % only where no place holds it at that size clear of
    // the legend, the badges and the title: a smaller readout beats one over the title.
    const int tightest = room->tightest_font_pixels > 0
                             ? std::min(room->tightest_font_pixels, room->smallest_font_pixels)
                             : room->smallest_font_pixels;
    // Or, zoomed in, a place elsewhere over the box or above it that hides no text: on a
    // projector a readout drawn at its zoomed size there reads better than a tiny one in a corner.
    const auto clear_elsewhere = [this, room] {
        const std::vector<QRectF> free = readout_free_places(*room, readout_size, padding, 1);
        return !free.empty() && !covers_text(*room, free.front());
    };
    // With pins, their long lines said briefly or broken before anything is drawn smaller
    // or over a text.
    if (std::any_of(lines.begin(), lines.end(), [](const ReadoutLine& line) { return !line.brief.isEmpty(); }) &&
        !room->box.isEmpty()) {
        if (lay_out_shorter(font, *room, false) || lay_out_shorter(font, *room, true)) {
            return;
        }
        lay_out_readout(font);
    }
    if (room->box.isEmpty() || pixels <= tightest || fits() ||
        (pixels > room->smallest_font_pixels && clear_elsewhere())) {
        return;
    }
    // Too large for the plot box at this zoom: a smaller font, down to its size at 100 %, and
    // on to about three quarters of it where no corner is clear at 100 % either. The box
    // follows the font closely; from where the plot box would just hold it, step down.
    const double scale = std::min(room->box.width() / (readout_size.width() + 2 * padding),
                                  room->box.height() / (readout_size.height() + 2 * padding));
    pixels = std::clamp(int(std::floor(pixels * scale)), tightest, pixels - 1);
    if (pixels < room->smallest_font_pixels && font.pixelSize() > room->smallest_font_pixels) {
        pixels = room->smallest_font_pixels;  // 100 % is tried before anything smaller
    }
    font.setPixelSize(pixels);
    lay_out_readout(font);
    while (pixels > tightest && !fits() && !(pixels > room->smallest_font_pixels && clear_elsewhere())) {
        font.setPixelSize(--pixels);
        lay_out_readout(font);
    }
    if (pixels > room->smallest_font_pixels && !fits()) {
        return;  // elsewhere, hiding no text
    }
    if (fits() || pixels >= room->smallest_font_pixels) {
        return;
    }
    // No corner is clear even at the smallest size: elsewhere over the box or above it, at
    // 100 % where such a place hides no text, else at the smallest size; where the box is too
    // narrow for that, its long lines broken to its width.
    QFont full = font;
    full.setPixelSize(room->smallest_font_pixels);
    const auto placed = [this, room](bool hiding_nothing) {
        const std::vector<QRectF> free = readout_free_places(*room, readout_size, padding, 1);
        return !free.empty() && (!hiding_nothing || std::none_of(room->texts.begin(), room->texts.end(),
                                                                 [&free](const QRectF& text) {
                                                                     return free.front().intersects(text);
                                                                 }));
    };
    const double wrap = room->box.width() - 4 * padding;
    for (const double width : {0.0, wrap}) {
        lay_out_readout(full, width);
        if (fits() || placed(true)) {
            return;
        }
        lay_out_readout(font, width);
        if (fits() || placed(false)) {
            return;
        }
    }
}

bool CursorOverlay::lay_out_shorter(QFont font, const ReadoutRoom& room, bool over_texts)
{
    const int pixels = font.pixelSize();
    // Zoomed in, any size down to 100 %; else only the size it has.
    const int lowest = std::min(pixels, room.smallest_font_pixels);
    enum class Form { whole, brief, broken };
    // Off the ring, as the readout is placed where it can be.
    const RingSpot spot = sample ? ring_spot() : RingSpot{};
    const double reach = ring_radius + ring_halo;
    const QRectF ring = spot.shown ? QRectF(spot.centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)) : QRectF();
    const auto lay_out = [&](int size, Form form) {
        font.setPixelSize(size);
        const double wrap = form == Form::broken ? room.box.width() - 4 * readout_padding(size) : 0.0;
        lay_out_readout(font, wrap, form != Form::whole);
        // Over texts only where no size leaves a place clear of them: no use looking again.
        return over_texts ? clear_corner(room, readout_size, padding)
                          : clean_place_exists(room, readout_size, padding, ring);
    };
    // The largest size at which a form has a place, the first form on a tie.
    // A smaller box finds a place wherever a larger one does: each form's size is bisected.
    std::optional<std::pair<int, Form>> best;
    for (const Form form : {Form::whole, Form::brief, Form::broken}) {
        int low = best ? best->first + 1 : lowest;  // holds, once checked
        int high = pixels;                          // the largest that may hold
        if (low > high || !lay_out(low, form)) {
            continue;
        }
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (lay_out(middle, form)) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        best = std::pair(low, form);
    }
    if (best) {
        lay_out(best->first, best->second);
    }
    return best.has_value();
}

void CursorOverlay::set_room_source(std::function<ReadoutRoom()> source)
{
    room_source = std::move(source);
    room_changed();
}

void CursorOverlay::room_changed()
{
    room_kept.reset();
    places_kept.reset();
    if (!shown()) {
        return;
    }
    // A new curve's replot: the readout stays where it is while that place stays clear, and
    // is fitted afresh where it does not.
    if (following_curve && kept) {
        if (kept_form_holds() && kept_place_clear()) {
            return;
        }
        kept.reset();
        lay_out_readout();
        return;
    }
    kept.reset();
    // A new plot box or legend, or another zoom, may need another font.
    const ReadoutRoom* room = this->room();
    if (room != nullptr && (room->box != fitted_box || room->legend != fitted_legend ||
                            room->smallest_font_pixels != fitted_smallest || marks_of(*room) != fitted_marks)) {
        lay_out_readout();
    }
}

std::vector<QColor> CursorOverlay::swatches() const
{
    std::vector<QColor> colours;
    colours.reserve(lines.size());
    for (const ReadoutLine& line : lines) {
        colours.push_back(line.swatch);
    }
    return colours;
}

QRectF CursorOverlay::ring_reach() const
{
    const RingSpot spot = ring_spot();
    const double reach = ring_radius + ring_halo;
    return spot.shown ? QRectF(spot.centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)) : QRectF();
}

bool CursorOverlay::keep_layout()
{
    if (!kept_form_holds()) {
        return false;
    }
    lay_out_readout(kept->font, kept->wrap, kept->brief);
    // Wider only while it stays: a box that narrows and widens by a pixel or two flickers.
    readout_size = readout_size.expandedTo(kept->rect.size());
    const double left = kept->right ? kept->rect.right() - readout_size.width() : kept->rect.left();
    const double top = kept->bottom ? kept->rect.bottom() - readout_size.height() : kept->rect.top();
    kept->rect = QRectF(QPointF(left, top), readout_size);
    return kept_place_clear();
}

void CursorOverlay::keep_placed() const
{
    const ReadoutRoom* room = this->room();
    if (room == nullptr || last_placed.isEmpty() || last_placed.size() != readout_size) {
        kept.reset();
        return;
    }
    const Edges edges(last_placed);
    kept = Kept{last_placed,
                last_placed.right() >= room->box.right() - padding - 1.0,
                last_placed.bottom() >= room->box.bottom() - padding - 1.0,
                readout_font,
                laid_wrap,
                laid_brief,
                mParentPlot->font(),
                room->canvas,
                swatches(),
                std::size_t(std::count_if(room->texts.begin(), room->texts.end(),
                                          [&edges](const QRectF& text) { return edges.meets(text); }))};
}

bool CursorOverlay::kept_form_holds() const
{
    const ReadoutRoom* room = lines.empty() ? nullptr : this->room();
    return kept && room != nullptr && kept->plot_font == mParentPlot->font() && kept->canvas == room->canvas &&
           std::equal(kept->swatches.begin(), kept->swatches.end(), lines.begin(), lines.end(),
                      [](const QColor& swatch, const ReadoutLine& line) { return swatch == line.swatch; });
}

bool CursorOverlay::kept_place_clear() const
{
    const ReadoutRoom* room = this->room();
    if (!kept || !sample || room == nullptr || kept->rect.size() != readout_size) {
        return false;
    }
    // Over a text only while no place is clear of them all.
    const QRectF ring = ring_reach();
    return place_stays_clear(*room, kept->rect, padding, ring, kept->texts) &&
           (kept->texts == 0 || !clean_place_exists(*room, readout_size, padding, ring));
}

const CursorOverlay::Places& CursorOverlay::places() const
{
    if (!places_kept || places_kept->size != readout_size) {
        Places places;
        places.size = readout_size;
        for (const QRectF& corner : readout_corners(*room(), readout_size, padding)) {
            (covers_marks(*room(), corner) ? places.rest
             : covers_text(*room(), corner) ? places.over_texts
                                            : places.clean)
                .push_back(corner);
        }
        places_kept = std::move(places);
    }
    return *places_kept;
}

const ReadoutRoom* CursorOverlay::room() const
{
    if (!room_source) {
        return nullptr;
    }
    if (!room_kept) {
        room_kept = room_source();
    }
    return &*room_kept;
}

void CursorOverlay::pointer_moved(QPointF position)
{
    if (QRectF(mParentPlot->xAxis->axisRect()->rect()).contains(position)) {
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

CursorOverlay::RingSpot CursorOverlay::ring_spot() const
{
    const QRectF box = mParentPlot->xAxis->axisRect()->rect();
    // Whole pixels keep the thin line sharp.
    const double x = std::round(mParentPlot->xAxis->coordToPixel(xs[*sample]));
    const double y = mParentPlot->yAxis->coordToPixel(ys[*sample]);
    return {QPointF(x, std::isfinite(y) ? std::clamp(y, box.top(), box.bottom()) : box.bottom()),
            std::isfinite(y) && y >= box.top() - ring_radius && y <= box.bottom() + ring_radius};
}

CursorGeometry CursorOverlay::geometry() const
{
    CursorGeometry geometry;
    if (!sample) {
        return geometry;
    }
    const QRectF box = mParentPlot->xAxis->axisRect()->rect();
    const RingSpot spot = ring_spot();
    geometry.line = QLineF(spot.centre.x(), box.top(), spot.centre.x(), box.bottom());
    geometry.ring_radius = ring_radius;
    geometry.ring_shown = spot.shown;
    geometry.ring_centre = spot.centre;
    // In a corner of the plot box, off the ring where another corner allows.
    std::optional<QRectF> readout;
    if (following_curve && kept_place_clear()) {
        geometry.readout = kept->rect;
        return geometry;
    }
    if (const ReadoutRoom* room = this->room()) {
        const Places& places = this->places();
        const double reach = ring_radius + ring_halo;
        const QRectF ring(geometry.ring_centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
        // The first of `rects` off the ring; the first of all when each covers it.
        const auto pick = [&](const std::vector<QRectF>& rects, bool off_ring) -> std::optional<QRectF> {
            for (const QRectF& rect : rects) {
                if (!off_ring || !geometry.ring_shown || !rect.intersects(ring)) {
                    return rect;
                }
            }
            return std::nullopt;
        };
        // A corner clear of every text, else a place elsewhere clear of them, then a corner
        // clear of the badges and the title, else a place elsewhere clear of those, off the
        // ring where one is; then a corner over the fewest of them.
        readout = pick(places.clean, true);
        if (!readout) {
            if (!places.free) {
                places_kept->free = readout_free_places(*room, readout_size, padding);
            }
            std::vector<QRectF> clear_of_texts;
            std::copy_if(places.free->begin(), places.free->end(), std::back_inserter(clear_of_texts),
                         [room](const QRectF& place) { return !covers_text(*room, place); });
            readout = pick(clear_of_texts, true);
        }
        if (!readout) {
            readout = least_covering(*room, pick(places.over_texts, true), *places.free,
                                     geometry.ring_shown ? ring : QRectF());
        }
        if (!readout) {
            readout = pick(places.clean, false);
        }
        if (!readout) {
            readout = pick(places.over_texts, false);
        }
        if (!readout) {
            readout = pick(*places.free, false);
        }
        if (!readout) {
            std::vector<QRectF> rest = places.rest;
            // Too large for the plot box even in the smallest font: in a corner of the canvas.
            if (rest.empty()) {
                ReadoutRoom canvas = *room;
                canvas.box = QRectF(mParentPlot->rect());
                rest = readout_corners(canvas, readout_size, padding);
            }
            readout = pick(rest, true);
            if (!readout) {
                readout = pick(rest, false);
            }
        }
    }
    // No corner holds it clear of the legend: beside the ring, inside the canvas.
    if (!readout) {
        readout = place_readout(geometry.ring_centre, ring_radius, readout_size, QRectF(mParentPlot->rect()));
    }
    // On whole pixels, so that its edge is sharp without antialiasing.
    geometry.readout = QRectF(QPointF(std::floor(readout->left()), std::floor(readout->top())), readout_size);
    last_placed = geometry.readout;
    if (following_curve) {
        keep_placed();
    }
    return geometry;
}

bool CursorOverlay::hides_beneath(const QRectF& readout) const
{
    const ReadoutRoom* room = this->room();
    return room != nullptr && (!room->box.contains(readout) || covers_text(*room, readout));
}

QRegion CursorOverlay::painted_region() const
{
    if (!sample) {
        return {};
    }
    // All drawn on whole pixels (see draw()); the ring's picture is up to half a pixel off
    // its centre on each side.
    const CursorGeometry geometry = this->geometry();
    const QLineF& line = geometry.line;
    QRegion region(QRectF(line.x1(), line.y1(), 1.0, line.y2() - line.y1()).toAlignedRect());
    const double r = std::ceil(geometry.ring_radius + 3.0);
    region += QRectF(geometry.ring_centre - QPointF(r, r), QSizeF(2 * r + 1, 2 * r + 1)).toAlignedRect();
    region += geometry.readout.toAlignedRect();
    return region;
}

namespace {

// How much of the texts a place hides: how many, then how large they are together.
std::pair<std::size_t, double> texts_hidden(const ReadoutRoom& room, const QRectF& place)
{
    std::size_t count = 0;
    double area = 0.0;
    for (const QRectF& text : room.texts) {
        if (place.intersects(text)) {
            ++count;
            area += text.width() * text.height();
        }
    }
    return {count, area};
}

}  // namespace

std::optional<QRectF> least_covering(const ReadoutRoom& room, std::optional<QRectF> corner,
                                     const std::vector<QRectF>& free, const QRectF& ring)
{
    std::optional<QRectF> best = corner;
    std::pair<std::size_t, double> hidden = corner ? texts_hidden(room, *corner) : std::pair<std::size_t, double>();
    for (const QRectF& place : free) {
        if (!ring.isEmpty() && place.intersects(ring)) {
            continue;
        }
        const std::pair<std::size_t, double> here = texts_hidden(room, place);
        if (!best || here < hidden) {
            best = place;
            hidden = here;
        }
    }
    return best;
}

void CursorOverlay::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    painter->setAntialiasing(true);
}

const QImage& CursorOverlay::ring_picture(double pixel_ratio)
{
    if (ring.isNull() || ring.devicePixelRatio() != pixel_ratio) {
        const int side = 2 * int(std::ceil(ring_radius + 2.0)) + 1;  // odd: centred on a pixel
        ring = QImage(QSize(side, side) * pixel_ratio, QImage::Format_ARGB32_Premultiplied);
        ring.setDevicePixelRatio(pixel_ratio);
        ring.fill(Qt::transparent);
        QPainter painter(&ring);
        painter.setRenderHint(QPainter::Antialiasing);
        draw_ring(painter, QPointF(0.5 * side, 0.5 * side));
    }
    return ring;
}

namespace {

// Straight into the buffer's image where it can be: QPainter hands the rows of a tall
// translucent fill to a pool of threads and waits for them.
void fill_rect(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    if (!fill_rect_on_image(painter, rect, colour)) {
        painter.fillRect(rect, colour);
    }
}

}  // namespace

// Drawn on whole pixels without antialiasing, from a kept ring picture and laid-out texts:
// a move must cost next to nothing.
void CursorOverlay::draw(QCPPainter* painter)
{
    if (!sample) {
        return;
    }
    const CursorGeometry geometry = this->geometry();
    painter->setAntialiasing(false);
    const QLineF& line = geometry.line;
    fill_rect(*painter, QRectF(line.x1(), line.y1(), 1.0, line.y2() - line.y1()), line_colour);
    // An exported figure shows the cursor as the plot does; a vector one draws the ring as a path.
    if (geometry.ring_shown && painter->modes().testFlag(QCPPainter::pmNoCaching)) {
        painter->save();
        painter->setAntialiasing(true);
        draw_ring(*painter, QPointF(geometry.ring_centre.x(), std::round(geometry.ring_centre.y())));
        painter->restore();
    } else if (geometry.ring_shown) {
        const QImage& picture = ring_picture(painter->device()->devicePixelRatioF());
        const double half = std::floor(0.5 * picture.deviceIndependentSize().width());
        painter->drawImage(QPointF(geometry.ring_centre.x() - half, std::round(geometry.ring_centre.y()) - half),
                           picture);
    }

    const QRectF& box = geometry.readout;
    fill_rect(*painter, box, hides_beneath(box) ? opaque_box_fill : box_fill);
    painter->setPen(QPen(box_edge, 0.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box.adjusted(0.0, 0.0, -1.0, -1.0));
    painter->setPen(text_colour);
    painter->setFont(readout_font);
    double top = box.top() + padding;
    for (const Row& row : rows) {
        const double left = box.left() + padding;
        if (row.swatch.isValid()) {
            const double swatch_top = top + std::round(0.5 * (line_height - swatch_side));
            fill_rect(*painter, QRectF(left, swatch_top, swatch_side, swatch_side), row.swatch);
        }
        painter->drawStaticText(QPointF(left + row.indent, top), row.text);
        top += line_height;
    }
}

}  // namespace quorvane
