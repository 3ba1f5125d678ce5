// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/plot_canvas.h"

#include "plot/box_margins.h"
#include "plot/cached_axes.h"
#include "plot/cached_grid.h"
#include "plot/cached_legend_item.h"
#include "plot/cached_traces.h"
#include "plot/curve_samples.h"
#include "plot/legend_frame.h"
#include "plot/line_squares.h"
#include "plot/point_size.h"
#include "plot/scene_curve.h"
#include "plot/scene_marker_item.h"
#include "plot/scene_text_item.h"
#include "plot/screen_painter.h"
#include "plot/trace_graph.h"
#include "plot/uniform_decimals_ticker.h"

#include <algorithm>

namespace quorvane {

namespace {

constexpr double title_size = 12.0;
constexpr double title_pad = 6.0;  // between the title and the top of the plot box
// Texts never shrink below this zoom to fit a small canvas.
constexpr double smallest_fitted_zoom = 0.5;
// Zoomed in, texts drawn smaller to keep apart never go below this share of their 100 % size.
constexpr double smallest_squeeze = 0.75;
constexpr double label_size = 10.0;
const QColor grid_colour{0xB0, 0xB0, 0xB0};
constexpr double grid_width = 0.8;
constexpr int tick_length = 5;  // pixels at 100 %

QFont plot_font(double points, double zoom = 1.0)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(to_pixels(points, zoom)));
    return font;
}

int scaled(int pixels, double zoom)
{
    return int(std::lround(pixels * zoom));
}

QColor with_opacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// Dash patterns in units of the line width, so that they scale with it.
QPen scene_pen(const QColor& colour, LineStyle style, double width, double opacity, double zoom)
{
    QPen pen(with_opacity(colour, opacity), to_pixels(width, zoom));
    pen.setJoinStyle(Qt::RoundJoin);
    switch (style) {
    case LineStyle::solid: pen.setCapStyle(Qt::SquareCap); return pen;
    case LineStyle::dashed: pen.setDashPattern({3.7, 1.6}); break;
    case LineStyle::dash_dot: pen.setDashPattern({6.4, 1.6, 1.0, 1.6}); break;
    case LineStyle::dotted: pen.setDashPattern({1.0, 1.65}); break;
    }
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The bottom paint buffer, cleared to the canvas background instead of transparency: the
// canvas then copies it to the screen instead of filling the background and blending over it.
// Not cleared at all where the kept pictures of the grid and axes will cover all of it.
class OpaquePaintBuffer : public QCPPaintBufferPixmap {
public:
    OpaquePaintBuffer(const QSize& size, double pixel_ratio, const QColor& background, std::function<bool()> covered)
        : QCPPaintBufferPixmap(size, pixel_ratio), background(background), covered(std::move(covered))
    {
    }

    void clear(const QColor&) override
    {
        if (!covered()) {
            mBuffer.fill(background);
        }
    }

    QCPPainter* startPainting() override
    {
        return with_scaled_hairlines(QCPPaintBufferPixmap::startPainting(), mDevicePixelRatio);
    }

private:
    QColor background;
    std::function<bool()> covered;
};

// QCPLayer draws itself, and knows its paint buffer, only for QCustomPlot; a canvas that
// keeps a picture beneath draws its top layer straight onto the screen itself.
struct LayerDrawing : QCPLayer {
    using QCPLayer::draw;
    using QCPLayer::mPaintBuffer;
};
constexpr auto draw_layer = &LayerDrawing::draw;
constexpr auto layer_buffer = &LayerDrawing::mPaintBuffer;

// The caption's length along its axis in its font; 0 without one.
int caption_length(const QCPAxis* axis)
{
    return axis->label().isEmpty() ? 0 : QFontMetrics(axis->labelFont()).horizontalAdvance(axis->label());
}

void style_axis(QCPAxis* axis, bool labelled)
{
    axis->setVisible(true);
    axis->setTickLabels(labelled);
    axis->setTickLabelFont(plot_font(label_size));
    axis->setLabelFont(plot_font(label_size));
    axis->setSubTicks(false);
    axis->setTickLengthIn(0);
    axis->setTickLengthOut(labelled ? tick_length : 0);
    axis->setTicks(labelled);
    axis->setTicker(QSharedPointer<UniformDecimalsTicker>::create());
    axis->grid()->setSubGridVisible(false);
    axis->grid()->setZeroLinePen(Qt::NoPen);
}

}  // namespace

PlotCanvas::PlotCanvas(QWidget* parent) : QCustomPlot(parent)
{
    setFont(plot_font(label_size));
    setAutoAddPlottableToLegend(false);
    setNoAntialiasingOnDrag(false);
    setAntialiasedElements(QCP::aeAll);

    // Texts above traces and segments, markers above texts, the legend above all.
    addLayer(QStringLiteral("texts"), layer(QStringLiteral("axes")), limAbove);
    addLayer(QStringLiteral("markers"), layer(QStringLiteral("texts")), limAbove);
    // Nothing is drawn on the overlay; as a layer of its own it would cost a full-size
    // buffer to clear and blend on every redraw.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    // Traces kept for comparison go beneath the scene's, above the grid.
    addLayer(QStringLiteral("beneath"), layer(QStringLiteral("grid")), limAbove);
    text_layer = layer(QStringLiteral("texts"));
    marker_layer = layer(QStringLiteral("markers"));
    // The data cursor on a layer of its own above everything, the legend included.
    addLayer(QStringLiteral("cursor"), layer(QStringLiteral("overlay")), limAbove);
    cursor = new CursorOverlay(this, QStringLiteral("cursor"));
    connect(cursor, &CursorOverlay::shown_changed, this, &PlotCanvas::cursor_visibility_changed);
    // Screen readers read the readout as the plot's description; setting it sends Qt's
    // DescriptionChanged event, so every move or new value is announced.
    connect(cursor, &CursorOverlay::readout_changed, this, [this](const QString& text) {
        setAccessibleDescription(text);
        emit cursor_readout_changed(text);
    });
    // While only the cursor's layer is buffered, its buffer is one that clears and draws
    // just the cursor; replot() sets the buffers up after beforeReplot.
    connect(this, &QCustomPlot::beforeReplot, this, [this] {
        if (mPaintBuffers.size() == 1 && cursor->layer()->mode() == QCPLayer::lmBuffered &&
            std::count_if(mLayers.cbegin(), mLayers.cend(),
                          [](const QCPLayer* l) { return l->mode() == QCPLayer::lmBuffered; }) == 1) {
            mPaintBuffers.append(QSharedPointer<QCPAbstractPaintBuffer>(new CursorPaintBuffer(
                viewport().size(), bufferDevicePixelRatio(), [this] { return cursor->painted_region(); })));
            cursor_buffer = mPaintBuffers.last();
        }
    });
    cursor->set_layer_replot([this] { replot_cursor(); });
    cursor->set_room_source([this] { return readout_room(); });
    // Texts are placed anew in every replot, once the legend has its place.
    connect(this, &QCustomPlot::afterLayout, this, &PlotCanvas::place_texts);
    setAccessibleName(QStringLiteral("Plot"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The paint buffers are made on the first replot, the bottom one only if none exists yet.
    mPaintBuffers.clear();
    mPaintBuffers.append(QSharedPointer<QCPAbstractPaintBuffer>(new OpaquePaintBuffer(
        viewport().size(), bufferDevicePixelRatio(), mBackgroundBrush.color(),
        [this] { return kept_axes != nullptr && kept_axes->covers_canvas(bufferDevicePixelRatio()); })));

    // A full frame around the plot box, ticks and labels on the bottom and left only.
    style_axis(xAxis, true);
    style_axis(yAxis, true);
    style_axis(xAxis2, false);
    style_axis(yAxis2, false);
    xAxis2->grid()->setVisible(false);
    yAxis2->grid()->setVisible(false);
    // Drawn from a kept picture: the grids are redrawn only when ticks, box or pens change.
    kept_grid = new CachedGrid(this, mBackgroundBrush.color());
    kept_axes = new CachedAxes(this, mBackgroundBrush.color());
    traces_beneath = new CachedTraces(this, layer(QStringLiteral("beneath")));
    kept_grid->keep_traces_beneath(traces_beneath);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        QObject::connect(axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged),
                         axis == xAxis ? xAxis2 : yAxis2, qOverload<const QCPRange&>(&QCPAxis::setRange));
    }

    // The plot box takes fixed fractions of the canvas, so that texts anchored outside
    // it (a caption below the axis, a peak label above the frame) have room to show.
    xAxis->axisRect()->setAutoMargins(QCP::msNone);

    legend->setFont(plot_font(label_size));
    legend->setBrush(QColor(255, 255, 255, 204));
    legend->setBorderPen(QPen(QColor(0xCC, 0xCC, 0xCC)));
    new LegendFrame(this, legend);
    xAxis->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignRight);

    const std::array<QCPAxis*, 4> axes{xAxis, yAxis, xAxis2, yAxis2};
    for (std::size_t i = 0; i < axes.size(); ++i) {
        frame_sizes.tick_label_padding[i] = axes[i]->tickLabelPadding();
        frame_sizes.label_padding[i] = axes[i]->labelPadding();
    }
    frame_sizes.frame_pen = xAxis->basePen();
    frame_sizes.legend_icon = legend->iconSize();
    frame_sizes.legend_icon_padding = legend->iconTextPadding();
    frame_sizes.legend_margins = legend->margins();
}

void PlotCanvas::set_zoom(double factor)
{
    factor = std::clamp(factor, min_zoom, max_zoom);
    if (factor == zoom_factor) {
        return;
    }
    zoom_factor = factor;
    draw_shown();
}

void PlotCanvas::apply_zoom_to_frame()
{
    const double zoom = drawn_zoom;
    setFont(plot_font(label_size, zoom));
    // A hairline frame at 100 %, as QCustomPlot draws it; proportionally wider when zoomed.
    QPen frame_pen = frame_sizes.frame_pen;
    if (zoom != 1.0) {
        frame_pen.setWidthF(std::max(frame_pen.widthF(), 1.0) * zoom);
    }
    const std::array<QCPAxis*, 4> axes{xAxis, yAxis, xAxis2, yAxis2};
    for (std::size_t i = 0; i < axes.size(); ++i) {
        QCPAxis* axis = axes[i];
        const bool labelled = axis == xAxis || axis == yAxis || (axis == yAxis2 && right_axis_shown);
        axis->setTickLabelFont(plot_font(label_size, zoom));
        axis->setLabelFont(plot_font(label_size, zoom));
        axis->setTickLengthOut(labelled ? scaled(tick_length, zoom) : 0);
        axis->setTickLabelPadding(scaled(frame_sizes.tick_label_padding[i], zoom));
        axis->setLabelPadding(scaled(frame_sizes.label_padding[i], zoom));
        axis->setBasePen(frame_pen);
        axis->setTickPen(frame_pen);
    }
    size_legend(zoom);
}

void PlotCanvas::size_legend(double zoom)
{
    legend_zoom = zoom;
    legend->setFont(plot_font(label_size, zoom));
    legend->setIconSize(scaled(frame_sizes.legend_icon.width(), zoom), scaled(frame_sizes.legend_icon.height(), zoom));
    legend->setIconTextPadding(scaled(frame_sizes.legend_icon_padding, zoom));
    const QMargins& margins = frame_sizes.legend_margins;
    legend->setMargins(QMargins(scaled(margins.left(), zoom), scaled(margins.top(), zoom),
                                scaled(margins.right(), zoom), scaled(margins.bottom(), zoom)));
    for (int i = 0; i < legend->itemCount(); ++i) {
        legend->item(i)->setFont(legend->font());
    }
}

void PlotCanvas::fit_legend(bool crowded)
{
    // Full names while they leave the legend readable and inside the box; else the brief ones,
    // shrunk only as far as those still need.
    const bool may_be_brief = name_entries_briefly(false);
    fit_legend_size(crowded, drawn_zoom);
    if (may_be_brief && legend_too_small_or_large()) {
        name_entries_briefly(true);
        // No larger than at 100 %: zoomed in, the room it leaves keeps the readout and the
        // marks' labels off the texts.
        fit_legend_size(crowded, std::min(drawn_zoom, 1.0));
    }
}

bool PlotCanvas::legend_too_small_or_large() const
{
    if (legend->itemCount() == 0) {
        return false;
    }
    // Drawn smaller than the zoom asks, and smaller than the smallest of the texts at 100 %.
    if (legend_zoom < drawn_zoom - 1e-9 && legend->font().pixelSize() < plot_font(smallest_text_size()).pixelSize()) {
        return true;
    }
    const QSizeF box = QRectF(rect()).marginsRemoved(xAxis->axisRect()->margins().toMarginsF()).size();
    const QSize size = legend->minimumOuterSizeHint();
    const double inset = 2.0 * legend_inset();
    return size.width() > box.width() - inset || size.height() > box.height() - inset;
}

double PlotCanvas::smallest_text_size() const
{
    // Without texts, as the tick labels.
    double smallest = label_size;
    for (const Element& element : shown.elements) {
        if (const Text* text = std::get_if<Text>(&element)) {
            smallest = std::min(smallest, text->size);
        }
    }
    for (const Text& text : shown_overlay.texts) {
        smallest = std::min(smallest, text.size);
    }
    return smallest;
}

bool PlotCanvas::name_entries_briefly(bool brief)
{
    bool any = false;
    for (std::vector<CachedLegendItem*>* entries : {&scene_entries, &overlay_entries}) {
        for (CachedLegendItem* entry : *entries) {
            any = entry->show_brief(brief) || any;
        }
    }
    return any;
}

void PlotCanvas::fit_legend_size(bool crowded, double largest)
{
    // A legend never takes more than about half the box's width or height: when zoomed on a
    // small canvas its entries are drawn smaller rather than over the curves.
    if (legend_shrunk || largest != legend_zoom) {
        size_legend(largest);
        legend_shrunk = largest != drawn_zoom;
    }
    if (crowded) {
        fit_crowded_legend(largest);
    }
    // Along the box's right edge it may run over the tick labels on the left, never off the
    // canvas: there its frame and the start of its entries would be cut.
    const double box_width = width() - xAxis->axisRect()->margins().left() - xAxis->axisRect()->margins().right();
    const double reach = box_width + xAxis->axisRect()->margins().left() - legend_inset();
    constexpr double step = 0.05;
    double zoom = legend_zoom;
    while (box_width > 0.0 && legend->itemCount() > 0 && zoom - step > smallest_fitted_zoom - 1e-9 &&
           legend->minimumOuterSizeHint().width() > reach) {
        zoom -= step;
        size_legend(zoom);
        legend_shrunk = true;
    }
}

void PlotCanvas::fit_crowded_legend(double largest)
{
    const QSizeF box = QRectF(rect()).marginsRemoved(xAxis->axisRect()->margins().toMarginsF()).size();
    const QSize wanted = legend->minimumOuterSizeHint();
    if (box.isEmpty() || wanted.isEmpty() || legend->itemCount() == 0) {
        return;
    }
    const auto room = [&box](QSize size) {
        return std::min({1.0, 0.5 * box.width() / size.width(), 0.45 * box.height() / size.height()});
    };
    // Never smaller than the scene's own texts may be drawn to fit (three quarters of their
    // 100 % size), nor than the zoom drawn where that is smaller: at half size, beside the
    // map at 100 %, its entries could not be read. Not zoomed in, a box so narrow that the
    // legend would take more than two thirds of its width so still leaves it half size: the
    // readout and the marks' labels need the rest.
    const double squeezed = std::min(largest, smallest_squeeze);
    const bool leaves_room = wanted.width() * squeezed / largest <= 2.0 / 3.0 * box.width();
    const double readable = zoom_factor > 1.0 || leaves_room ? squeezed : smallest_fitted_zoom;
    // Zoomed in, it keeps its 100 % size while half the box holds it.
    const double smallest = largest > 1.0 ? 1.0 : readable;
    constexpr double step = 0.05;
    const double inset = 2.0 * legend_inset();
    const auto inside = [&box, inset](QSize size) {
        return size.width() <= box.width() - inset && size.height() <= box.height() - inset;
    };
    const double ratio = room(wanted);
    double zoom = std::max(smallest, std::floor(largest * ratio / step) * step);
    if (ratio >= 1.0 || zoom >= largest) {
        return;
    }
    size_legend(zoom);
    legend_shrunk = true;
    // Its sizes do not follow the zoom exactly (fonts take whole pixels): no smaller than it
    // must be.
    while (zoom + step < largest - 1e-9) {
        size_legend(zoom + step);
        if (room(legend->minimumOuterSizeHint()) < 1.0) {
            size_legend(zoom);
            break;
        }
        zoom += step;
    }
    // Where even that runs out of the box, smaller still, down to the readable size.
    while (zoom - step > readable - 1e-9 && !inside(legend->minimumOuterSizeHint())) {
        zoom -= step;
        size_legend(zoom);
    }
}

int PlotCanvas::alike_title_width() const
{
    if (!texts_alike || drawn_zoom <= 1.0 || shown.title.isEmpty()) {
        return 0;
    }
    return QFontMetrics(plot_font(title_size, drawn_zoom)).horizontalAdvance(shown.title);
}

FrameTexts PlotCanvas::frame_texts(QSize size) const
{
    // Measured in the fonts drawn now; fit_frame scales them to the zoom asked for.
    int title_height = 0;
    if (!shown.title.isEmpty()) {
        title_height = QFontMetrics(plot_font(title_size, drawn_zoom)).height();
    }
    const int title_gap = int(std::lround(to_pixels(title_pad, drawn_zoom)));
    FrameTexts texts{frame_room(xAxis, yAxis, title_height, title_gap)};
    // Drawn alike and zoomed in, a title that would be smaller than the tick labels to fit on
    // one line above the box (which centres it) gets the room of two.
    if (const int title_width = alike_title_width(); title_width > 0) {
        const double centre = texts.needed.left() + (size.width() - texts.needed.left() - texts.needed.right()) / 2.0;
        const double inset = std::ceil(focus_width);
        const double across = 2.0 * std::min(centre - inset, size.width() - inset - centre);
        if (title_width * label_size / title_size > across) {
            // Below the focus frame, and the gap texts keep from the canvas's edges.
            const int edge = int(inset) + 3;
            texts.needed = frame_room(xAxis, yAxis, 2 * title_height + edge, title_gap);
        }
    }
    if (right_axis_shown) {
        texts.needed.setRight(std::max(texts.needed.right(), right_scale_room(yAxis2)));
    }
    // Only where texts are drawn alike: the plot's own zoom keeps fitting its margins alone.
    if (shown.frame && texts_alike) {
        texts.x_caption = caption_length(xAxis);
        texts.y_caption = caption_length(yAxis);
    }
    return texts;
}

FrameFit::Inputs PlotCanvas::frame_fit_inputs(QSize size) const
{
    FrameFit::Inputs in;
    in.size = size;
    in.zoom_asked = zoom_factor;
    in.zoom_drawn = drawn_zoom;
    in.x = xAxis->range();
    in.y = yAxis->range();
    in.x_label = xAxis->label();
    in.y_label = yAxis->label();
    in.tick_font = xAxis->tickLabelFont();
    // The caption's font before a fit shrinks it (the map's captions keep theirs).
    in.label_font = texts_alike ? xAxis->labelFont() : plot_font(label_size, drawn_zoom);
    in.titled = !shown.title.isEmpty();
    in.alike_title_width = alike_title_width();
    in.focus_frame = focus_width;
    in.right = shown.right_axis;
    in.x_ticks = xAxis->ticker()->tickCount();
    in.y_ticks = yAxis->ticker()->tickCount();
    return in;
}

bool PlotCanvas::fit_frame(QSize size)
{
    FrameFit::Inputs inputs = frame_fit_inputs(size);
    if (const FrameFit* fit = frame_fits.find(inputs)) {
        xAxis->axisRect()->setMargins(fit->margins);
        xAxis->ticker()->setTickCount(fit->x_ticks);
        yAxis->ticker()->setTickCount(fit->y_ticks);
        set_x_caption_font(fit->x_caption_font);
        return false;
    }
    // The frame is fitted to the x caption in the zoom's font, as a fresh canvas fits it; only
    // its drawing may shrink it afterwards.
    set_x_caption_font(inputs.label_font);
    FrameTexts texts = frame_texts(size);
    const double scale = zoom_factor / drawn_zoom;
    const auto scaled_up = [scale](int pixels) { return int(std::ceil(pixels * scale)); };
    const FrameTexts asked{QMargins(scaled_up(texts.needed.left()), scaled_up(texts.needed.top()),
                                    scaled_up(texts.needed.right()), scaled_up(texts.needed.bottom())),
                           scaled_up(texts.x_caption), scaled_up(texts.y_caption)};
    const double floor = std::min(smallest_fitted_zoom, zoom_factor);
    const double zoom = fitting_zoom(zoom_factor, size, asked, floor);
    const double before = drawn_zoom;
    if (zoom != drawn_zoom) {
        drawn_zoom = zoom;
        apply_zoom_to_frame();
        texts = frame_texts(size);
    }
    // The plot's axis captions, drawn at the margins' outer edges, keep a pixel off the focus
    // frame drawn over the canvas's edges (their antialiasing reaches a pixel further).
    // Drawn alike (the map), at 100 % the captions have that room already; zoomed in, its turned
    // y caption grows to the canvas's left edge and keeps a pixel off the frame too.
    const int frame = int(std::ceil(focus_width)) + 2;
    const auto needed_with_frame = [&] {
        const int left = !texts_alike ? frame : drawn_zoom > 1.0 ? int(std::ceil(focus_width)) + 1 : 0;
        return texts.needed + QMargins(left, 0, 0, texts_alike ? 0 : frame);
    };
    // The texts and that gap may still take more than half the canvas at the fitted zoom (fonts
    // take whole pixels): the box would then keep its share and cut the tick labels, so the zoom
    // steps down until they fit.
    const auto overflows = [&size](const QMargins& needed) {
        return needed.left() + needed.right() > size.width() / 2 || needed.top() + needed.bottom() > size.height() / 2;
    };
    while (drawn_zoom - 0.05 > floor - 1e-9 && overflows(needed_with_frame())) {
        drawn_zoom -= 0.05;
        apply_zoom_to_frame();
        texts = frame_texts(size);
    }
    const bool changed = drawn_zoom != before;
    const QMargins margins = box_margins(size, needed_with_frame());
    xAxis->axisRect()->setMargins(margins);
    thin_ticks(xAxis, size.width() - margins.left() - margins.right());
    thin_ticks(yAxis, size.height() - margins.top() - margins.bottom());
    const QFont caption_font = x_caption_font(size, margins);
    set_x_caption_font(caption_font);
    if (!changed) {
        frame_fits.keep(
            {std::move(inputs), margins, xAxis->ticker()->tickCount(), yAxis->ticker()->tickCount(), caption_font});
    }
    return changed;
}

QFont PlotCanvas::x_caption_font(QSize size, const QMargins& margins) const
{
    QFont font = xAxis->labelFont();
    const QString& caption = xAxis->label();
    // Zoomed in on a narrow canvas, the caption centred under the box may reach past the
    // canvas's edges: it is drawn smaller, down to its size at 100 %, until it fits.
    if (drawn_zoom > 1.0 && !caption.isEmpty() && !texts_alike) {
        const int edge = int(std::ceil(focus_width)) + 2;
        const double centre = margins.left() + (size.width() - margins.left() - margins.right()) / 2.0;
        const double room = 2.0 * std::min(centre - edge, size.width() - edge - centre);
        const int smallest = plot_font(label_size).pixelSize();
        while (font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(caption) > room) {
            font.setPixelSize(font.pixelSize() - 1);
        }
    }
    return font;
}

void PlotCanvas::set_x_caption_font(const QFont& font)
{
    if (xAxis->labelFont() != font) {
        xAxis->setLabelFont(font);
    }
}

void PlotCanvas::resizeEvent(QResizeEvent* event)
{
    const bool rezoomed = fit_frame(event->size());
    // Where the legend hides the least depends on the box's shape and where the texts go;
    // how small it is drawn, on the box's size (leaving full screen shrinks it at once).
    if (legend_moves && !rezoomed && !event->size().isEmpty()) {
        // Figures laid out off screen (the command line's) keep the legend as first fitted.
        if (!window()->testAttribute(Qt::WA_DontShowOnScreen)) {
            fit_legend(true);
        }
        xAxis->axisRect()->insetLayout()->setInsetAlignment(0, legend_corner());
    }
    QCustomPlot::resizeEvent(event);
    // The texts and marks are made at the zoom drawn; an equal scale's widened range
    // depends on the plot box's shape.
    if ((rezoomed || shown.equal_scale) && !event->size().isEmpty()) {
        draw_shown();
    }
}

void PlotCanvas::paintEvent(QPaintEvent*)
{
    // The bottom buffer is opaque and holds the background: nothing to fill below it.
    QCPPainter painter(this);
    if (!painter.isActive()) {
        return;
    }
    // A backdrop scene's top layer is drawn from its elements, straight onto the screen
    // above the kept picture: nothing to clear, copy or blend a canvas-sized buffer for.
    const QSharedPointer<QCPAbstractPaintBuffer> top_buffer =
        top_layer != nullptr ? (top_layer->*layer_buffer).toStrongRef() : nullptr;
    // A buffer above the bottom one whose layers draw nothing (the layers above a backdrop
    // scene's top layer, the cursor hidden) would be blended for no pixel's change.
    std::vector<const QCPAbstractPaintBuffer*> holding{mPaintBuffers.value(0).data()};
    for (const QCPLayer* l : std::as_const(mLayers)) {
        const bool draws = l == cursor->layer() ? cursor->shown()
                                                : l->visible() && std::any_of(l->children().cbegin(), l->children().cend(),
                                                                              [](const QCPLayerable* child) {
                                                                                  return child->realVisibility();
                                                                              });
        if (draws) {
            holding.push_back((l->*layer_buffer).toStrongRef().data());
        }
    }
    for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer : std::as_const(mPaintBuffers)) {
        if (std::find(holding.cbegin(), holding.cend(), buffer.data()) == holding.cend()) {
            continue;
        }
        if (buffer == top_buffer) {
            painter.save();
            (top_layer->*draw_layer)(&painter);
            painter.restore();
        } else {
            buffer->draw(&painter);
        }
    }
    if (hasFocus()) {
        // The frame as four filled bands: a wide pen's outline costs a stroker pass per paint.
        painter.setAntialiasing(false);
        const QColor colour = palette().color(QPalette::Highlight);
        const double w = focus_width;
        const double width = this->width();
        const double height = this->height();
        painter.fillRect(QRectF(0.0, 0.0, width, w), colour);
        painter.fillRect(QRectF(0.0, height - w, width, w), colour);
        painter.fillRect(QRectF(0.0, w, w, height - 2.0 * w), colour);
        painter.fillRect(QRectF(width - w, w, w, height - 2.0 * w), colour);
    }
}

bool PlotCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::FontChange && cursor != nullptr) {
        cursor->lay_out_readout();  // the zoom changes the plot's font
    }
    // The cursor's keys win over shortcuts while the plot has the focus.
    if (event->type() == QEvent::ShortcutOverride && cursor->key(*static_cast<QKeyEvent*>(event), false)) {
        event->accept();
        return true;
    }
    return QCustomPlot::event(event);
}

void PlotCanvas::mouseMoveEvent(QMouseEvent* event)
{
    QCustomPlot::mouseMoveEvent(event);
    cursor->pointer_moved(event->position());
}

void PlotCanvas::leaveEvent(QEvent* event)
{
    QCustomPlot::leaveEvent(event);
    cursor->pointer_left();
}

void PlotCanvas::keyPressEvent(QKeyEvent* event)
{
    if (!cursor->key(*event)) {
        QCustomPlot::keyPressEvent(event);
    }
}

void PlotCanvas::focusOutEvent(QFocusEvent* event)
{
    // The keyboard cursor stays: it is read while a slider is dragged; Escape or Ctrl+K hide it.
    QCustomPlot::focusOutEvent(event);
}

// The curves as small squares along them, one every few pixels, as wide as their strokes:
// the scene's and the pinned ones beneath.
std::vector<QRectF> PlotCanvas::curve_squares() const
{
    const QRectF box(xAxis->axisRect()->rect());
    std::vector<QRectF> squares;
    for (const Element& element : shown.elements) {
        if (const auto* trace = std::get_if<Trace>(&element)) {
            add_curve_squares(*trace, box, squares);
        }
    }
    // The traces beneath stay while a parameter moves: their squares are kept for the layout.
    const SquaresKey key{shown_overlay.traces_beneath, box, xAxis->range(), yAxis->range(), drawn_zoom};
    if (!beneath_squares || beneath_squares->key != key) {
        std::vector<QRectF> beneath;
        if (shown_overlay.traces_beneath) {
            for (const Trace& trace : *shown_overlay.traces_beneath) {
                add_curve_squares(trace, box, beneath);
            }
        }
        beneath_squares = KeptSquares{key, std::move(beneath)};
    }
    squares.insert(squares.end(), beneath_squares->squares.begin(), beneath_squares->squares.end());
    return squares;
}

void PlotCanvas::add_curve_squares(const Trace& trace, const QRectF& box, std::vector<QRectF>& squares) const
{
    if (trace.points.isEmpty()) {
        return;
    }
    constexpr double spacing = 4.0;  // pixels between squares
    // The axes are linear: pixels from coordinates without a call per point.
    const double x_scale = box.width() / xAxis->range().size();
    const double y_scale = -box.height() / yAxis->range().size();
    const double x_origin = box.left() - xAxis->range().lower * x_scale;
    const double y_origin = box.bottom() - yAxis->range().lower * y_scale;
    const double half = std::max(1.5, to_pixels(trace.width, drawn_zoom) / 2.0 + 1.0);
    // Two samples a pixel column are enough to follow a curve this coarsely.
    const qsizetype stride = std::max<qsizetype>(1, trace.points.size() / qsizetype(2.0 * box.width() + 1.0));
    QPointF last(-1e9, -1e9);
    for (qsizetype i = 0; i < trace.points.size(); i += stride) {
        const QPointF& point = trace.points[i];
        const QPointF at(x_origin + point.x() * x_scale, y_origin + point.y() * y_scale);
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || !box.contains(at)) {
            last = QPointF(-1e9, -1e9);  // a gap: start afresh past it
            continue;
        }
        const QPointF step = at - last;
        const double distance = std::abs(step.x()) + std::abs(step.y());
        if (distance < spacing) {
            continue;
        }
        // Along a long straight piece (a level line has two points) every few pixels too.
        const int pieces = last.x() < -1e8 ? 1 : int(std::min(distance / spacing, 1000.0));
        for (int k = 1; k <= pieces; ++k) {
            const QPointF c = pieces == 1 ? at : last + step * (double(k) / pieces);
            squares.emplace_back(c.x() - half, c.y() - half, 2.0 * half, 2.0 * half);
        }
        last = at;
    }
}

// The added labels keep off the curves too, the pinned ones included: a mark's label on a
// pinned curve reads as that curve's. Only with labels to place; a text never moves for it.
void PlotCanvas::keep_labels_off_traces()
{
    if (shown_overlay.texts.empty()) {
        return;
    }
    for (const QRectF& square : placed_curve_squares()) {
        placer.add_fixed(QString(), square);
    }
    // Zoomed in, off the upright lines too (the settling time's), which grow through them.
    if (drawn_zoom <= 1.0) {
        return;
    }
    const QRectF box(xAxis->axisRect()->rect());
    for (const Element& element : shown.elements) {
        if (const auto* line = std::get_if<VerticalSegment>(&element)) {
            const double x = xAxis->coordToPixel(line->x);
            const double half = to_pixels(line->width, drawn_zoom) / 2.0 + 1.0;
            const double top = yAxis->coordToPixel(std::max(line->y_from, line->y_to));
            const double bottom = yAxis->coordToPixel(std::min(line->y_from, line->y_to));
            const QRectF drawn = QRectF(QPointF(x - half, top), QPointF(x + half, bottom)).intersected(box);
            if (!drawn.isEmpty()) {
                placer.add_fixed(QString(), drawn);
            }
        }
    }
}

const std::vector<QRectF>& PlotCanvas::placed_curve_squares()
{
    if (!placing_curves) {
        placing_curves = curve_squares();
    }
    return *placing_curves;
}

// Zoomed in, the texts at fixed anchors grow while their anchors keep their distances: where
// two would meet, all are drawn smaller together, down to three quarters of their 100 % size.
void PlotCanvas::squeeze_fixed_texts(const std::vector<QRectF>& markers)
{
    std::vector<SceneTextItem*> fixed;
    const QRectF box(xAxis->axisRect()->rect());
    for (int i = 0; i < itemCount(); ++i) {
        if (auto* text = dynamic_cast<SceneTextItem*>(item(i)); text != nullptr && !text->is_movable()) {
            text->set_squeeze(1.0);
            const Text& own = text->scene_text();
            if (texts_alike) {
                // A text in the plane keeps to the box; the title and the like to the canvas;
                // one on a tinted region (the unstable half-plane) to that region, drawn
                // smaller where it is wider.
                const std::optional<QRectF> tint = own.coordinates == Coordinates::data
                                                       ? tinted_room(own.anchor, own.box)
                                                       : std::nullopt;
                if (tint) {
                    // Less the gap the placer keeps from a room's edges.
                    constexpr double gap = 2.0;
                    text->set_fit_room(tint->adjusted(gap, gap, -gap, -gap));
                }
                text->set_keep_clear(tint ? *tint : own.coordinates == Coordinates::data ? box : text_bounds());
                // The lines are in the box: the title and the like outside it need not look.
                text->set_keep_off(own.coordinates == Coordinates::data ? &placing_lines : nullptr);
            } else if (drawn_zoom > 1.0 && in_the_plane(own)) {
                // Zoomed in, a text in the plane stays in it rather than run over an axis.
                text->set_keep_clear(box);
            }
            fixed.push_back(text);
        }
    }
    if (drawn_zoom <= 1.0 && !texts_alike) {
        return;
    }
    // Where each caption turned along a line at a data anchor is drawn at `squeeze` (empty:
    // it draws nothing, or is another text).
    const auto turned_caption = [](const SceneTextItem* text) {
        return text->scene_text().coordinates == Coordinates::data && text->scene_text().rotation != 0.0;
    };
    // `captions_only`: the others stay at their zoomed size.
    // Drawn alike and zoomed in, the share of its size below which a text would be smaller than
    // the tick labels beside it (than its own size, where that is smaller still).
    const double tick_pixels = to_pixels(label_size, drawn_zoom);
    const auto readable_share = [this, tick_pixels](const SceneTextItem* text) {
        return std::min(1.0, tick_pixels / to_pixels(text->scene_text().size, drawn_zoom));
    };
    const auto readable_pixels = [this, tick_pixels](const SceneTextItem* text) {
        return int(std::floor(std::min(tick_pixels, to_pixels(text->scene_text().size, drawn_zoom))));
    };
    // `readable`: none is drawn smaller than its readable share.
    const auto lay_out = [this, &fixed, &markers, &turned_caption, &readable_share](
                             double squeeze, LabelPlacer& trial, bool captions_only = false, bool readable = false) {
        trial.reset(text_bounds());
        for (const QRectF& square : markers) {
            trial.add_fixed(QString(), square);
        }
        std::vector<std::optional<QRectF>> extents;
        for (SceneTextItem* text : fixed) {
            // A text fitted to the region it names (the unstable half-plane) shrinks only as
            // much as that region asks: drawn alike, the labels' squeeze would take it to a few pixels.
            const bool own_size = (captions_only && !turned_caption(text)) || (texts_alike && text->has_fit_room());
            text->set_squeeze(own_size ? 1.0 : readable ? std::max(squeeze, readable_share(text)) : squeeze);
            const std::size_t before = trial.drawn().size();
            text->place(trial);
            extents.push_back(trial.drawn().size() > before && turned_caption(text)
                                  ? std::optional<QRectF>(trial.drawn().back().extent)
                                  : std::nullopt);
        }
        return extents;
    };
    // Such a caption that grows over more of the curves than it covers at 100 % (the settling
    // time's beside the rising curves) counts as meeting another text.
    const std::vector<QRectF>& squares = placed_curve_squares();
    const auto on_curve = [&squares](const std::optional<QRectF>& extent) {
        return !extent ? std::ptrdiff_t(0)
                       : std::count_if(squares.begin(), squares.end(),
                                       [&extent](const QRectF& square) { return extent->intersects(square); });
    };
    std::vector<std::ptrdiff_t> on_curve_at_100;
    LabelPlacer at_100;
    const std::vector<std::optional<QRectF>> extents_at_100 = lay_out(1.0 / drawn_zoom, at_100);
    for (const std::optional<QRectF>& extent : extents_at_100) {
        on_curve_at_100.push_back(on_curve(extent));
    }
    const double floor = std::min(1.0, smallest_squeeze / drawn_zoom);
    const auto apart_in = [&on_curve, &on_curve_at_100](const std::vector<LabelPlacer::Drawn>& drawn,
                                                        const std::vector<std::optional<QRectF>>& extents) {
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                if (drawn[i].extent.intersects(drawn[j].extent)) {
                    return false;
                }
            }
        }
        for (std::size_t i = 0; i < extents.size(); ++i) {
            if (on_curve(extents[i]) > on_curve_at_100[i]) {
                return false;
            }
        }
        return true;
    };
    // On the plot, zoomed in, the turned captions are drawn smaller first, alone: the title
    // and the badge keep their zoomed size where that is enough (beside tick labels at 250 %
    // a title at three quarters of its 100 % size was too small to read).
    if (!texts_alike) {
        bool captions = false;
        for (const SceneTextItem* text : fixed) {
            captions = captions || turned_caption(text);
        }
        for (double squeeze = 1.0; captions; squeeze = std::max(floor, squeeze - 0.1)) {
            LabelPlacer trial;
            const std::vector<std::optional<QRectF>> extents = lay_out(squeeze, trial, true);
            if (apart_in(trial.drawn(), extents)) {
                return;
            }
            if (squeeze <= floor) {
                break;
            }
        }
    }
    if (!texts_alike) {
        // Then only the texts that meet another (or a caption grown over the curves) are drawn
        // smaller, a step at a time: a peak label that meets the title takes the title down
        // with it, not the texts that meet nothing.
        std::vector<double> squeezes(fixed.size(), 1.0);
        for (;;) {
            LabelPlacer trial;
            trial.reset(text_bounds());
            std::vector<std::optional<std::size_t>> drawn_at(fixed.size());
            for (std::size_t i = 0; i < fixed.size(); ++i) {
                fixed[i]->set_squeeze(squeezes[i]);
                const std::size_t before = trial.drawn().size();
                fixed[i]->place(trial);
                if (trial.drawn().size() > before) {
                    drawn_at[i] = before;
                }
            }
            const std::vector<LabelPlacer::Drawn>& drawn = trial.drawn();
            std::vector<bool> meets(fixed.size(), false);
            for (std::size_t i = 0; i < fixed.size(); ++i) {
                if (!drawn_at[i]) {
                    continue;
                }
                const QRectF& extent = drawn[*drawn_at[i]].extent;
                for (std::size_t j = i + 1; j < fixed.size(); ++j) {
                    if (drawn_at[j] && extent.intersects(drawn[*drawn_at[j]].extent)) {
                        meets[i] = true;
                        meets[j] = true;
                    }
                }
                if (turned_caption(fixed[i]) && on_curve(extent) > on_curve_at_100[i]) {
                    meets[i] = true;
                }
            }
            bool smaller = false;
            for (std::size_t i = 0; i < fixed.size(); ++i) {
                if (meets[i] && squeezes[i] > floor) {
                    squeezes[i] = std::max(floor, squeezes[i] - 0.1);
                    smaller = true;
                }
            }
            if (!smaller) {
                return;  // apart, or those that meet as small as they go
            }
        }
    }
    // Drawn alike and zoomed in, the narrow map's texts first keep a readable size and find
    // room by moving, by crossing a line under their veils where they must; they shrink below
    // that size only where neither gives them room.
    struct Pass {
        bool readable = false;
        bool may_cross_lines = false;
    };
    const bool zoomed_alike = texts_alike && drawn_zoom > 1.0;
    std::vector<Pass> passes;
    double least_share = 1.0;  // below it, the readable passes lay out nothing new
    if (zoomed_alike) {
        passes = {{true, false}, {true, true}};
        for (const SceneTextItem* text : fixed) {
            if (!text->has_fit_room()) {
                least_share = std::min(least_share, readable_share(text));
            }
        }
    }
    passes.push_back({});
    for (const Pass& pass : passes) {
        const bool last_pass = &pass == &passes.back();
        for (double squeeze = 1.0;; squeeze = std::max(floor, squeeze - 0.1)) {
            // At 100 % the first try is the layout just made, texts left at its size.
            const bool made = !pass.readable && squeeze == 1.0 / drawn_zoom;
            LabelPlacer trial;
            const std::vector<std::optional<QRectF>> extents =
                made ? extents_at_100 : lay_out(squeeze, trial, false, pass.readable);
            const std::vector<LabelPlacer::Drawn>& drawn = made ? at_100.drawn() : trial.drawn();
            bool apart = apart_in(drawn, extents);
            // Texts drawn alike: none smaller than the rest to fit, none left on a mark (one
            // fitted to its tinted region is smaller on its own).
            for (std::size_t i = 0; texts_alike && i < fixed.size() && apart; ++i) {
                // Zoomed in, where they have grown over the lines, smaller too rather than hide them.
                // Keeping a readable size, one may be fitted smaller down to it (the title).
                // A readout boxed in the plot box (the magnification's) too wide for it is fitted
                // to it on its own rather than take every label down with it.
                const Text& own = fixed[i]->scene_text();
                const bool boxed_readout = own.box && own.coordinates == Coordinates::box_fraction;
                const bool fitted = fixed[i]->has_fit_room() || !fixed[i]->fitted_smaller() ||
                                    (pass.readable && fixed[i]->drawn_pixels() >= readable_pixels(fixed[i])) ||
                                    (pass.may_cross_lines && boxed_readout);
                apart = fitted && !fixed[i]->crowded() &&
                        (drawn_zoom <= 1.0 || pass.may_cross_lines || !fixed[i]->over_lines());
            }
            if (apart || (last_pass && squeeze <= floor)) {
                if (texts_alike) {
                    // The layout just made stands: it is the placement, kept rather than made again.
                    placer = made ? std::move(at_100) : std::move(trial);
                    fixed_texts_placed = true;
                }
                return;
            }
            if (squeeze <= floor || (pass.readable && squeeze <= least_share)) {
                break;
            }
        }
    }
}

void PlotCanvas::keep_legend_off_tick_labels()
{
    const QRect box = xAxis->axisRect()->rect();
    const QRect drawn = legend->outerRect();
    if (drawn.left() >= box.left() || right_axis_shown) {
        return;
    }
    // Wider than the box: it reaches into the empty margin on the right, up to the focus
    // frame, before it runs over the tick labels on the left.
    const int edge = width() - int(std::ceil(focus_width)) - 1;
    const int shift = std::min(box.left() - drawn.left(), edge - drawn.right());
    if (shift > 0) {
        legend->setOuterRect(drawn.translated(shift, 0));
        legend->update(QCPLayoutElement::upLayout);
    }
}

std::optional<QRectF> PlotCanvas::tinted_room(QPointF anchor, const std::optional<TextBox>& veil) const
{
    for (const Element& element : shown.elements) {
        const auto* region = std::get_if<FilledRegion>(&element);
        if (region == nullptr || !QPolygonF(region->corners).containsPoint(anchor, Qt::OddEvenFill)) {
            continue;
        }
        // A veiled text names the region only when veiled in the region's own colour.
        if (veil && veil->fill != region->fill) {
            return std::nullopt;
        }
        QPolygonF pixels;
        for (const QPointF& corner : region->corners) {
            pixels << QPointF(xAxis->coordToPixel(corner.x()), yAxis->coordToPixel(corner.y()));
        }
        const QRectF room = pixels.boundingRect().intersected(QRectF(xAxis->axisRect()->rect()));
        if (!room.isEmpty()) {
            return room;
        }
    }
    return std::nullopt;
}

std::vector<QRectF> PlotCanvas::marker_squares() const
{
    std::vector<QRectF> squares;
    const QRectF box(xAxis->axisRect()->rect());
    const auto add = [&](QPointF at, double size) {
        const QPointF centre(xAxis->coordToPixel(at.x()), yAxis->coordToPixel(at.y()));
        if (box.contains(centre)) {  // clipped to the box
            const double half = to_pixels(size, drawn_zoom) / 2.0;
            squares.emplace_back(centre.x() - half, centre.y() - half, 2.0 * half, 2.0 * half);
        }
    };
    for (const Element& element : shown.elements) {
        if (const auto* cross = std::get_if<CrossMarker>(&element)) {
            // Where a cross at the texts' zoom would be: the texts keep that berth from its point.
            add(cross->at, cross->size + cross->width);
        } else if (const auto* point = std::get_if<PointMarker>(&element)) {
            add(point->at, point->size);
        }
    }
    return squares;
}

QRectF PlotCanvas::text_bounds() const
{
    // Texts drawn alike keep off the focus frame too, drawn over the canvas's edges.
    const double inset = texts_alike ? std::ceil(focus_width) : 0.0;
    return QRectF(rect()).adjusted(inset, inset, -inset, -inset);
}

void PlotCanvas::set_texts_alike(bool on)
{
    texts_alike = on;
}

void PlotCanvas::keep_pictures_whole()
{
    kept_grid->keep_picture_whole();
    kept_axes->keep_pictures_whole();
}

bool PlotCanvas::fixed_texts_meet() const
{
    // Zoomed in, or on the pole map, the fixed texts were already kept apart.
    if (texts_alike || drawn_zoom > 1.0) {
        return false;
    }
    const std::vector<LabelPlacer::Drawn>& drawn = placer.drawn();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            if (drawn[i].extent.intersects(drawn[j].extent)) {
                return true;
            }
        }
    }
    return false;
}

bool PlotCanvas::in_the_plane(const Text& text) const
{
    return text.coordinates == Coordinates::data && text.rotation == 0.0 && !text.box &&
           QRectF(xAxis->axisRect()->rect())
               .contains(QPointF(xAxis->coordToPixel(text.anchor.x()), yAxis->coordToPixel(text.anchor.y())));
}

void PlotCanvas::place_fixed_texts(bool legend_drawn, const std::vector<QRectF>& markers)
{
    placer.reset(text_bounds());
    if (legend_drawn) {
        placer.add_fixed(QString(), legend->outerRect());
    }
    for (const QRectF& square : markers) {
        placer.add_fixed(QString(), square);
    }
    for (int i = 0; i < itemCount(); ++i) {
        if (auto* text = dynamic_cast<SceneTextItem*>(item(i)); text != nullptr && !text->is_movable()) {
            text->place(placer);
        }
    }
}

void PlotCanvas::place_texts()
{
    const bool legend_drawn = legend->visible() && legend->itemCount() > 0;
    if (legend_drawn && legend_moves && legend_drop > 0.0 &&
        (xAxis->axisRect()->insetLayout()->insetAlignment(0) & Qt::AlignTop)) {
        // Below the badge that takes its corner.
        legend->setOuterRect(legend->outerRect().translated(0, int(legend_drop)));
        legend->update(QCPLayoutElement::upLayout);
    }
    if (legend_drawn) {
        keep_legend_off_tick_labels();
    }
    // The scene's texts and the title at their anchors first, then the added labels, which
    // also keep off the tick labels beside and below the plot box.
    // The curves as squares are made once for this placement, where first needed.
    placing_curves.reset();
    const std::vector<QRectF> markers = texts_alike ? marker_squares() : std::vector<QRectF>();
    if (texts_alike) {
        const QRectF box(xAxis->axisRect()->rect());
        placing_lines = line_squares(
            shown.elements, PixelMap{box, xAxis->range().lower, xAxis->range().size(), yAxis->range().lower,
                                     yAxis->range().size()},
            drawn_zoom);
    }
    fixed_texts_placed = false;
    squeeze_fixed_texts(markers);
    if (!fixed_texts_placed || legend_drawn) {
        place_fixed_texts(legend_drawn, markers);
    }
    if (fixed_texts_meet()) {
        // Anchored so close that they meet (a plot narrowed by a dock, long axes): the texts in
        // the plane move off one another, and off the legend, to the nearest free place, as
        // they do zoomed in.
        const QRectF box(xAxis->axisRect()->rect());
        for (int i = 0; i < itemCount(); ++i) {
            if (auto* text = dynamic_cast<SceneTextItem*>(item(i));
                text != nullptr && !text->is_movable() && in_the_plane(text->scene_text())) {
                text->set_keep_clear(box);
            }
        }
        place_fixed_texts(legend_drawn, markers);
    }
    keep_labels_off_traces();
    const QRectF box(xAxis->axisRect()->rect());
    const QRectF canvas(rect());
    placer.add_fixed(QString(), QRectF(canvas.topLeft(), QPointF(box.left(), canvas.bottom())));
    placer.add_fixed(QString(), QRectF(QPointF(canvas.left(), box.bottom()), canvas.bottomRight()));
    placer.add_fixed(QString(), QRectF(QPointF(box.right(), canvas.top()), canvas.bottomRight()));
    // Nor in the band above the box, where the title is: a mark's label there, or its leader,
    // runs into the title, and a mark above the box is not drawn at all.
    placer.add_fixed(QString(), QRectF(canvas.topLeft(), QPointF(canvas.right(), box.top())));
    for (int i = 0; i < itemCount(); ++i) {
        if (auto* text = dynamic_cast<SceneTextItem*>(item(i)); text != nullptr && text->is_movable()) {
            text->place(placer);
        }
    }
    // The cursor's readout keeps clear of the legend and the texts where they now are.
    cursor->room_changed();
    // Labels with no room are left to the panel's list; the plot says which.
    const std::vector<QString>& left_out = placer.left_out();
    const QString note =
        left_out.empty() ? QString()
                         : QStringLiteral("No room on the plot for: ") +
                               QStringList(left_out.begin(), left_out.end()).join(QStringLiteral("; ")) +
                               QStringLiteral(" (listed beside the plot)");
    if (note != toolTip()) {
        setToolTip(note);
    }
}

ReadoutRoom PlotCanvas::readout_room() const
{
    ReadoutRoom room;
    room.box = QRectF(xAxis->axisRect()->rect());
    if (legend->visible() && legend->itemCount() > 0) {
        room.legend = QRectF(legend->outerRect());
    }
    for (const LabelPlacer::Drawn& text : placer.drawn()) {
        room.texts.push_back(text.extent);
    }
    for (int i = 0; i < itemCount(); ++i) {
        if (const auto* text = dynamic_cast<const SceneTextItem*>(item(i)); text != nullptr && text->scene_text().box) {
            for (const LabelPlacer::Drawn& drawn : placer.drawn()) {
                if (!drawn.added && drawn.text == text->scene_text().text) {
                    room.boxed.push_back(drawn.extent);
                }
            }
        }
    }
    if (!shown.title.isEmpty()) {
        for (const LabelPlacer::Drawn& drawn : placer.drawn()) {
            if (!drawn.added && drawn.text == shown.title) {
                room.title = drawn.extent;
            }
        }
    }
    room.canvas = QRectF(rect());
    room.ink = curve_points();
    room.smallest_font_pixels = plot_font(label_size).pixelSize();
    // As far as the scene's own texts shrink when zoomed in.
    room.tightest_font_pixels = int(std::lround(0.75 * room.smallest_font_pixels));
    return room;
}

void PlotCanvas::replot_cursor()
{
    // As QCPLayer::replot() does; but that repaints the whole widget, a full-size copy of the
    // plot's buffer for a cursor a few pixels wide.
    const QSharedPointer<QCPAbstractPaintBuffer> buffer = cursor_buffer.toStrongRef();
    auto* own = dynamic_cast<CursorPaintBuffer*>(buffer.data());
    if (own == nullptr || mPaintBuffers.size() != 2 || mPaintBuffers.last() != buffer ||
        cursor->layer()->mode() != QCPLayer::lmBuffered || hasInvalidatedPaintBuffers()) {
        cursor->layer()->replot();
        return;
    }
    QRegion dirty = own->drawn_region();
    own->clear(Qt::transparent);
    if (QCPPainter* painter = own->startPainting()) {
        if (painter->isActive()) {
            cursor->paint(painter);
        }
        own->donePainting();
        delete painter;
    }
    own->setInvalidated(false);
    dirty += own->drawn_region();
    // One rectangle: under a clip of several, QPainter copies the buffers span by span,
    // handing them to a pool of threads, instead of row by row.
    update(dirty.boundingRect());
}

void PlotCanvas::set_focus_frame_width(double pixels)
{
    if (pixels != focus_width) {
        focus_width = pixels;
        // The axis captions, and where drawn alike all texts, keep off the frame.
        fit_frame(size());
        replot(rpQueuedReplot);
        update();
    }
}

void PlotCanvas::set_cursor_curve(SharedSamples x, SharedSamples y, ReadoutSource readout)
{
    cursor->set_curve(std::move(x), std::move(y), std::move(readout));
}

void PlotCanvas::show_keyboard_cursor()
{
    if (const std::optional<Eigen::Index> at = cursor->current_sample()) {
        if (!cursor->keyboard_shown()) {
            cursor->show_at(cursor->sample_x(*at), CursorOverlay::Kind::keyboard);
        }
    } else {
        cursor->show_in_middle();
    }
}

void PlotCanvas::add_graph(const QList<QPointF>& points, const QPen& pen, const QString& label,
                           const QString& brief_label)
{
    auto* graph = new TraceGraph(xAxis, yAxis);
    graph->setPen(pen);
    // Filled in place: appending checks capacity per point, a tenth of a small redraw.
    QVector<QCPGraphData> data(points.size());
    QCPGraphData* out = data.data();
    for (const QPointF& point : points) {
        out->key = point.x();
        out->value = point.y();
        ++out;
    }
    graph->data()->set(data, true);
    if (!label.isEmpty()) {
        graph->setName(label);
        add_scene_entry(label, pen, brief_label);
    }
}

void PlotCanvas::add_scene_entry(const QString& label, const QPen& pen, const QString& brief_label)
{
    // Drawn from a kept picture: a graph's own entry shapes its text on every replot.
    const auto same =
        std::find_if(unused_scene_entries.begin(), unused_scene_entries.end(), [&](const CachedLegendItem* e) {
            return e->text() == label && e->pen() == pen && e->brief_text() == brief_label;
        });
    CachedLegendItem* entry = nullptr;
    if (same != unused_scene_entries.end()) {
        entry = *same;
        unused_scene_entries.erase(same);
    } else {
        entry = new CachedLegendItem(legend, label, pen, brief_label);
    }
    legend->addItem(entry);
    scene_entries.push_back(entry);
}

void PlotCanvas::drop_unused_scene_entries()
{
    for (CachedLegendItem* entry : unused_scene_entries) {
        delete entry;
    }
    unused_scene_entries.clear();
}

void PlotCanvas::add_marker(const PointMarker& marker)
{
    auto* item = new SceneMarkerItem(this, marker, drawn_zoom);
    item->setLayer(marker_layer);
    if (!marker.label.isEmpty()) {
        // An empty graph carries the legend entry, in draw order with the traces.
        QCPGraph* entry = addGraph();
        entry->setLineStyle(QCPGraph::lsNone);
        entry->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, marker.colour, marker.colour,
                                               to_pixels(marker.size, drawn_zoom)));
        entry->setName(marker.label);
        entry->addToLegend();
    }
}

void PlotCanvas::add_path(const QList<QPointF>& points, const QPen& pen, const QBrush& brush)
{
    auto* curve = new SceneCurve(xAxis, yAxis);
    QVector<QCPCurveData> data;
    data.reserve(points.size());
    for (const QPointF& point : points) {
        data.append(QCPCurveData(double(data.size()), point.x(), point.y()));
    }
    curve->data()->set(data, true);
    curve->setPen(pen);
    curve->setBrush(brush);
    paths.push_back(curve);
}

void PlotCanvas::add_cross(const CrossMarker& marker)
{
    auto* graph = new TraceGraph(xAxis, yAxis);
    graph->setLayer(marker_layer);
    graph->setLineStyle(QCPGraph::lsNone);
    const double zoom = cross_zoom(drawn_zoom);
    QPen pen(marker.colour, to_pixels(marker.width, zoom));
    pen.setCapStyle(Qt::RoundCap);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCross, pen, Qt::NoBrush, to_pixels(marker.size, zoom)));
    graph->setData({marker.at.x()}, {marker.at.y()}, true);
}

void PlotCanvas::apply_equal_scale()
{
    // The plot box from the margins resizeEvent set, as the layout will make it.
    const QMargins margins = xAxis->axisRect()->margins();
    const double width = std::max(1, this->width() - margins.left() - margins.right());
    const double height = std::max(1, this->height() - margins.top() - margins.bottom());
    const double x_span = xAxis->range().size();
    const double y_span = yAxis->range().size();
    // Widen whichever range has more pixels per unit than the other.
    if (x_span / width < y_span / height) {
        xAxis->setRange(xAxis->range().center(), y_span / height * width, Qt::AlignCenter);
    } else {
        yAxis->setRange(yAxis->range().center(), x_span / width * height, Qt::AlignCenter);
    }
}

void PlotCanvas::show_right_axis(const std::optional<RightAxis>& axis)
{
    right_axis_shown = axis.has_value();
    // Unlinked while it has a scale of its own; linked again, it follows the left axis.
    const auto follow = qOverload<const QCPRange&>(&QCPAxis::setRange);
    const auto changed = qOverload<const QCPRange&>(&QCPAxis::rangeChanged);
    QObject::disconnect(yAxis, changed, yAxis2, follow);
    if (axis) {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(axis->tick_step);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        yAxis2->setTicker(ticker);
        yAxis2->setRange(axis->min, axis->max);
        yAxis2->setLabel(axis->label);
    } else {
        QObject::connect(yAxis, changed, yAxis2, follow);
        yAxis2->setTicker(QSharedPointer<UniformDecimalsTicker>::create());
        yAxis2->setRange(yAxis->range());
        yAxis2->setLabel(QString());
    }
    const bool labelled = axis.has_value();
    yAxis2->setTicks(labelled);
    yAxis2->setTickLabels(labelled);
    yAxis2->setTickLengthOut(labelled ? scaled(tick_length, drawn_zoom) : 0);
}

void PlotCanvas::take_overlay_entries()
{
    for (CachedLegendItem* entry : scene_entries) {
        legend->take(entry);
    }
    for (CachedLegendItem* entry : overlay_entries) {
        legend->take(entry);
    }
    legend->simplify();
    unused_scene_entries.insert(unused_scene_entries.end(), scene_entries.begin(), scene_entries.end());
    scene_entries.clear();
}

void PlotCanvas::add_overlay(const PlotOverlay& overlay)
{
    std::vector<QPen> pens;
    if (overlay.traces_beneath) {
        for (const Trace& trace : *overlay.traces_beneath) {
            pens.push_back(scene_pen(trace.colour, trace.style, trace.width, trace.opacity, drawn_zoom));
        }
    }
    // The entries follow the scene's, in trace order; new traces or pens get new entries.
    if (overlay.traces_beneath != entries_source || pens != entries_pens) {
        for (CachedLegendItem* entry : overlay_entries) {
            delete entry;
        }
        overlay_entries.clear();
        entries_source = overlay.traces_beneath;
        entries_pens = pens;
        for (std::size_t i = 0; entries_source && i < entries_source->size(); ++i) {
            if (!(*entries_source)[i].label.isEmpty()) {
                const Trace& trace = (*entries_source)[i];
                overlay_entries.push_back(new CachedLegendItem(legend, trace.label, pens[i], trace.brief_label));
            }
        }
    }
    for (CachedLegendItem* entry : overlay_entries) {
        legend->addItem(entry);
    }
    traces_beneath->set_traces(overlay.traces_beneath, std::move(pens));
    for (const PointMarker& marker : overlay.markers) {
        auto* item = new SceneMarkerItem(this, marker, drawn_zoom);
        item->setLayer(marker_layer);
    }
    for (const Text& text : overlay.texts) {
        auto* item = new SceneTextItem(this, text, QPointF(), drawn_zoom, &text_layouts, &boxed_text_images);
        item->set_movable(true);
        item->setLayer(text_layer);
    }
}

std::vector<QPointF> PlotCanvas::curve_points() const
{
    // As QCPAxis::coordToPixel() maps linear axes, without a call per point.
    const QRect box = xAxis->axisRect()->rect();
    const QCPRange x_range = xAxis->range();
    const QCPRange y_range = yAxis->range();
    const double left = box.left();
    const double bottom = box.bottom();
    const double width = box.width();
    const double height = box.height();
    std::vector<QPointF> points;
    const auto add_trace = [&](const QList<QPointF>& trace) {
        const qsizetype step = sample_step(trace.size());
        for (qsizetype i = 0; i < trace.size(); i += step) {
            const QPointF& at = trace[i];
            points.emplace_back((at.x() - x_range.lower) / x_range.size() * width + left,
                                bottom - (at.y() - y_range.lower) / y_range.size() * height);
        }
    };
    for (const Element& element : shown.elements) {
        if (const Trace* trace = std::get_if<Trace>(&element)) {
            add_trace(trace->points);
        }
    }
    if (shown_overlay.traces_beneath) {
        for (const Trace& trace : *shown_overlay.traces_beneath) {
            add_trace(trace.points);
        }
    }
    return points;
}

Qt::Alignment PlotCanvas::legend_corner()
{
    const LegendPlace place = least_ink_legend_place();
    const Qt::Alignment corner = place.corner;
    legend_drop = place.drop;
    // Wider than the box even at its smallest: along the right edge it runs over the tick
    // labels on the left rather than off the canvas.
    const double box_width = width() - xAxis->axisRect()->margins().left() - xAxis->axisRect()->margins().right();
    if (legend->minimumOuterSizeHint().width() > box_width - 2.0 * legend_inset()) {
        return (corner & Qt::AlignVertical_Mask) | Qt::AlignRight;
    }
    return corner;
}

LegendPlace PlotCanvas::least_ink_legend_place()
{
    const PlotScene& scene = shown;
    const QRectF box = QRectF(rect()).marginsRemoved(xAxis->axisRect()->margins().toMarginsF());
    if (box.isEmpty() || !(scene.x_max > scene.x_min) || !(scene.y_max > scene.y_min)) {
        return {Qt::AlignBottom | Qt::AlignRight};
    }
    // The box is not laid out yet: pixels from the box it will have.
    const PixelMap pixel{box, xAxis->range().lower, xAxis->range().size(), yAxis->range().lower, yAxis->range().size()};
    const auto fraction = [&](QPointF at) {
        return QPointF(box.left() + at.x() * box.width(), box.bottom() - at.y() * box.height());
    };
    Ink ink;
    // The points are counted a little further out than the legend's place, as they always
    // were: among corners free of texts it takes the one it did.
    ink.points_inset = to_pixels(5.0, drawn_zoom);
    CurveSamples curves(pixel);
    for (const Element& element : scene.elements) {
        if (const Trace* trace = std::get_if<Trace>(&element)) {
            curves.add(trace->points);
        }
    }
    if (shown_overlay.traces_beneath) {
        for (const Trace& trace : *shown_overlay.traces_beneath) {
            curves.add(trace.points);
        }
    }
    ink.points_in = [&curves](const QRectF& rect) { return curves.count_in(rect); };
    // A text weighs as much as a long stretch of curve where it is anchored, and the legend
    // keeps off all of it where a corner allows.
    constexpr int text_weight = 400;
    for (int i = 0; i < itemCount(); ++i) {
        if (auto* item = dynamic_cast<SceneTextItem*>(this->item(i))) {
            const Text& text = item->scene_text();
            const QPointF anchor = text.coordinates == Coordinates::data ? pixel(text.anchor) : fraction(text.anchor);
            ink.texts.push_back(item->extent_at(anchor));
            if (text.box) {
                ink.boxed.push_back(ink.texts.back());
            }
            ink.points.push_back(anchor);
            ink.weights.push_back(text_weight);
        }
    }
    // With marks' labels to place beside the curves, low in the box, a top corner just below
    // the badge leaves them room. Only where the legend fits inside the box: wider, below the
    // badge it would leave the readout nowhere but over the texts.
    const QSizeF size = legend->minimumOuterSizeHint();
    const bool may_drop = !shown_overlay.texts.empty() && size.width() <= box.width();
    return least_ink_place(box, size, legend_inset(), ink, may_drop);
}

double PlotCanvas::legend_inset() const
{
    // As the layout sets it: QCustomPlot's margins of the box's inset layout.
    return xAxis->axisRect()->insetLayout()->margins().right();
}

void PlotCanvas::render(const PlotScene& scene, const PlotOverlay& overlay)
{
    shown = scene;
    shown_overlay = overlay;
    draw_shown();
}

void PlotCanvas::draw_shown()
{
    const PlotScene& scene = shown;
    // The ranges and captions first: the room around the box depends on their texts.
    xAxis->setRange(scene.x_min, scene.x_max);
    yAxis->setRange(scene.y_min, scene.y_max);
    xAxis->setLabel(scene.x_label);
    yAxis->setLabel(scene.y_label);
    if (scene.right_axis || right_axis_shown) {
        show_right_axis(scene.right_axis);
    }
    (void)fit_frame(size());
    if (scene.equal_scale) {
        // Widening can change the tick labels and so the room around the box: fit twice.
        apply_equal_scale();
        (void)fit_frame(size());
        xAxis->setRange(scene.x_min, scene.x_max);
        yAxis->setRange(scene.y_min, scene.y_max);
        apply_equal_scale();
    }
    const double zoom = drawn_zoom;
    // The buffer's pixel ratio is otherwise fixed when the widget is made; follow the screen.
    if (bufferDevicePixelRatio() != devicePixelRatioF()) {
        setBufferDevicePixelRatio(devicePixelRatioF());
    }
    clearItems();
    text_layouts.next_round();
    boxed_text_images.next_round();
    take_overlay_entries();
    clearGraphs();
    for (QCPCurve* path : paths) {
        removePlottable(path);
    }
    paths.clear();

    drawn_backdrop = backdrop_size();
    const bool keeps_backdrop = drawn_backdrop > 0 && !scene.legend && !shown_overlay.traces_beneath &&
                                shown_overlay.texts.empty() && shown_overlay.markers.empty();
    int first_plottable = 0;
    int first_item = 0;
    for (std::size_t index = 0; index < scene.elements.size(); ++index) {
        if (index == drawn_backdrop) {
            first_plottable = plottableCount();
            first_item = itemCount();
        }
        const Element& element = scene.elements[index];
        std::visit(
            [this, zoom](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, Trace>) {
                    add_graph(e.points, scene_pen(e.colour, e.style, e.width, e.opacity, zoom), e.label,
                              e.brief_label);
                } else if constexpr (std::is_same_v<E, HorizontalSegment>) {
                    add_graph({{e.x_from, e.y}, {e.x_to, e.y}}, scene_pen(e.colour, e.style, e.width, e.opacity, zoom),
                              e.label);
                } else if constexpr (std::is_same_v<E, VerticalSegment>) {
                    add_graph({{e.x, e.y_from}, {e.x, e.y_to}}, scene_pen(e.colour, e.style, e.width, e.opacity, zoom),
                              QString());
                } else if constexpr (std::is_same_v<E, PointMarker>) {
                    add_marker(e);
                } else if constexpr (std::is_same_v<E, Polyline>) {
                    add_path(e.points, scene_pen(e.colour, e.style, e.width, e.opacity, zoom), Qt::NoBrush);
                } else if constexpr (std::is_same_v<E, FilledRegion>) {
                    add_path(e.corners, Qt::NoPen, QBrush(with_opacity(e.fill, e.opacity)));
                } else if constexpr (std::is_same_v<E, CrossMarker>) {
                    add_cross(e);
                } else {
                    const QPointF offset(to_pixels(e.offset.x(), zoom), to_pixels(e.offset.y(), zoom));
                    auto* item = new SceneTextItem(this, e, offset, zoom, &text_layouts, &boxed_text_images);
                    item->setLayer(text_layer);
                }
            },
            element);
    }
    if (drawn_backdrop >= scene.elements.size()) {
        first_plottable = plottableCount();
        first_item = itemCount();
    }
    if (!scene.title.isEmpty()) {
        Text title;
        title.anchor = {0.5, 1.0};
        title.coordinates = Coordinates::box_fraction;
        title.text = scene.title;
        title.size = title_size;
        title.h_align = HAlign::center;
        title.v_align = VAlign::bottom;
        auto* item = new SceneTextItem(this, title, QPointF(0.0, -to_pixels(title_pad, zoom)), zoom, &text_layouts, &boxed_text_images);
        item->setLayer(text_layer);
        // The plot's title, zoomed in beside the map, on two lines rather than tiny; the map's
        // own title too, zoomed in.
        item->set_may_break(!texts_alike || zoom > 1.0, texts_alike ? 1.0 : 0.75);
    }
    drop_unused_scene_entries();
    // After the scene's texts and the title: the added labels keep clear of them.
    add_overlay(shown_overlay);
    if (keeps_backdrop) {
        lift_above_backdrop(first_plottable, first_item);
    } else {
        kept_backdrop.reset();
    }
    const QPen grid_pen = scene_pen(grid_colour, LineStyle::dotted, grid_width, scene.grid_opacity, zoom);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->grid()->setVisible(scene.grid);
        axis->grid()->setPen(grid_pen);
    }
    legend->setVisible(scene.legend);
    if (xAxis->visible() != scene.frame) {
        for (QCPAxis* axis : {xAxis, yAxis, xAxis2, yAxis2}) {
            axis->setVisible(scene.frame);
        }
    }
    // With curves or marks added, the legend takes the corner where it hides the least;
    // a plain scene keeps it lower right.
    const bool crowded =
        shown_overlay.traces_beneath || !shown_overlay.texts.empty() || shown_overlay.legend_may_move;
    fit_legend(crowded);
    legend_moves = crowded && scene.legend;
    xAxis->axisRect()->insetLayout()->setInsetAlignment(0, legend_moves ? legend_corner() : Qt::AlignBottom | Qt::AlignRight);
    if (keeps_backdrop) {
        BackdropKey key = backdrop_key();
        if (kept_backdrop == key) {
            // Remaking the elements marked the buffers stale; those below hold the same picture.
            for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer : std::as_const(mPaintBuffers)) {
                buffer->setInvalidated(false);
            }
            place_texts();
        } else {
            kept_backdrop = std::move(key);
            // The top layer is drawn when painting (paintEvent), not into its buffer.
            top_layer->setVisible(false);
            replot(rpQueuedRefresh);
            top_layer->setVisible(true);
        }
        repaint();
        return;
    }
    replot(rpImmediateRefresh);
}

PlotCanvas::BackdropKey PlotCanvas::backdrop_key() const
{
    PlotScene frame = shown;
    frame.elements.clear();
    frame.title.clear();
    return {size(),
            devicePixelRatioF(),
            drawn_zoom,
            xAxis->range(),
            yAxis->range(),
            xAxis->axisRect()->margins(),
            std::vector<Element>(shown.elements.begin(), shown.elements.begin() + std::ptrdiff_t(drawn_backdrop)),
            std::move(frame)};
}

std::size_t PlotCanvas::backdrop_size()
{
    const std::size_t from = std::min(shown.backdrop, shown.elements.size());
    const std::size_t to = std::clamp(shown.backdrop_while_same, from, shown.elements.size());
    const auto begin = shown.elements.begin();
    // The longest run from the first that is as it was last time.
    const auto changed = std::mismatch(begin + std::ptrdiff_t(from), begin + std::ptrdiff_t(to),
                                       joined_backdrop.begin(), joined_backdrop.end())
                             .first;
    const std::size_t same = std::size_t(changed - begin);
    joined_backdrop.assign(begin + std::ptrdiff_t(from), begin + std::ptrdiff_t(to));
    return same;
}

void PlotCanvas::lift_above_backdrop(int first_plottable, int first_item)
{
    if (top_layer == nullptr) {
        // Beneath the data cursor, above everything else.
        addLayer(QStringLiteral("above backdrop"), layer(QStringLiteral("overlay")), limAbove);
        top_layer = layer(QStringLiteral("above backdrop"));
        // A buffer of its own keeps it off the kept picture beneath; it is drawn from its
        // elements when painting, never from that buffer.
        top_layer->setMode(QCPLayer::lmBuffered);
    }
    QCPLayer* main_layer = layer(QStringLiteral("main"));
    for (QCPLayer* from : {main_layer, text_layer, marker_layer}) {
        for (int i = first_plottable; i < plottableCount(); ++i) {
            if (plottable(i)->layer() == from) {
                plottable(i)->setLayer(top_layer);
            }
        }
        for (int i = first_item; i < itemCount(); ++i) {
            if (item(i)->layer() == from) {
                item(i)->setLayer(top_layer);
            }
        }
    }
}

}  // namespace quorvane
