// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/box_margins.h"
#include "plot/cursor_overlay.h"
#include "plot/frame_fits.h"
#include "plot/label_placer.h"
#include "plot/plot_overlay.h"
#include "plot/plot_scene.h"
#include "plot/boxed_text_images.h"
#include "plot/text_layouts.h"

#include <qcustomplot.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace quorvane {

class CachedAxes;
class CachedGrid;
class CachedLegendItem;
class CachedTraces;

/// The plot widget. It knows nothing of modes: it renders whatever scene it is given.
class PlotCanvas : public QCustomPlot {
    Q_OBJECT
public:
    static constexpr double min_zoom = 0.75;
    static constexpr double max_zoom = 2.5;
    static constexpr double zoom_step = 0.25;
    /// Widths of the frame that shows the plot has the focus: normally, and for a projector.
    static constexpr double focus_frame = 2.0;
    static constexpr double wide_focus_frame = 4.0;

    explicit PlotCanvas(QWidget* parent = nullptr);

    /// Replaces everything on the plot by `scene`, plus `overlay`, and repaints before returning.
    void render(const PlotScene& scene, const PlotOverlay& overlay = {});

    /// Draws texts, line widths, marker sizes, ticks and the legend `factor` times their size
    /// (clamped to [min_zoom, max_zoom]) and re-renders the last scene and overlay; the plot
    /// box stays.
    void set_zoom(double factor);
    [[nodiscard]] double zoom() const { return zoom_factor; }
    /// The zoom texts are drawn at: zoom(), or less where the canvas cannot hold them.
    [[nodiscard]] double drawn_text_zoom() const { return drawn_zoom; }

    /// Gives the data cursor the curve it reads: samples and readout. A shown cursor keeps
    /// its x and follows the new curve in the next replot (render() makes one).
    void set_cursor_curve(SharedSamples x, SharedSamples y, ReadoutSource readout);
    [[nodiscard]] bool cursor_shown() const { return cursor->shown(); }
    [[nodiscard]] bool keyboard_cursor_shown() const { return cursor->keyboard_shown(); }
    /// Hides the cursor, whether the mouse or the keyboard placed it.
    void hide_cursor() { cursor->hide(); }
    /// Shows a keyboard cursor at the sample nearest `x` (or moves it there).
    void show_cursor_at(double x) { cursor->show_at(x, CursorOverlay::Kind::keyboard); }
    /// Shows a keyboard cursor at the middle of the x range unless a cursor shows already.
    void show_keyboard_cursor();
    [[nodiscard]] const CursorOverlay& data_cursor() const { return *cursor; }
    /// Every text of the last replot where it was drawn, and the added labels left out for
    /// want of room.
    [[nodiscard]] const LabelPlacer& text_placement() const { return placer; }
    void set_focus_frame_width(double pixels);
    /// Draws the scene's texts at one size: where one must shrink to fit the canvas, all
    /// shrink with it, and each moves off the markers and the texts placed before it. For a
    /// small canvas of few texts (the pole map); off by default, and taken up by the next render.
    void set_texts_alike(bool on);
    /// Keeps the pictures of the grid and the axes whole rather than sparse: for a small canvas
    /// redrawn beside the plot on every move (the pole map), where their memory is little and a
    /// single copy costs less than a fill and its pieces.
    void keep_pictures_whole();
    [[nodiscard]] double focus_frame_width() const { return focus_width; }

signals:
    /// The data cursor appeared or disappeared.
    void cursor_visibility_changed(bool shown);
    /// The readout's text changed, lines separated by '\n' (empty: hidden).
    void cursor_readout_changed(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void add_graph(const QList<QPointF>& points, const QPen& pen, const QString& label,
                   const QString& brief_label = QString());
    void add_marker(const PointMarker& marker);
    /// A line, or a filled polygon, through `points` in order.
    void add_path(const QList<QPointF>& points, const QPen& pen, const QBrush& brush);
    void add_cross(const CrossMarker& marker);
    /// Widens the x or y range so that a unit is as long on both axes.
    void apply_equal_scale();
    /// The right axis with a scale of its own, or (empty) back to an unlabelled mirror.
    void show_right_axis(const std::optional<RightAxis>& axis);
    bool right_axis_shown = false;
    std::vector<QCPCurve*> paths;
    void add_overlay(const PlotOverlay& overlay);
    void draw_shown();
    /// Places every text item for this layout and notes those left out.
    /// Whether two texts at fixed anchors met when placed at 100 % on the plot.
    [[nodiscard]] bool fixed_texts_meet() const;
    /// An unturned, unboxed text anchored inside the plot box.
    [[nodiscard]] bool in_the_plane(const Text& text) const;
    /// Places the texts at fixed anchors afresh, after the legend and the markers.
    void place_fixed_texts(bool legend_drawn, const std::vector<QRectF>& markers);
    void place_texts();
    /// What the kept picture of a backdrop scene shows, to tell when it must be drawn anew.
    struct BackdropKey {
        QSize size;
        double pixel_ratio = 1.0;
        double zoom = 1.0;
        QCPRange x;
        QCPRange y;
        QMargins margins;
        std::vector<Element> elements;
        PlotScene frame;  // the scene without its elements and title
        bool operator==(const BackdropKey&) const = default;
    };
    [[nodiscard]] BackdropKey backdrop_key() const;
    /// Moves what a backdrop scene draws after its backdrop onto the buffered top layer:
    /// curves and lines, then texts, then markers, as the layers below stack them.
    void lift_above_backdrop(int first_plottable, int first_item);
    QCPLayer* top_layer = nullptr;  // made for the first backdrop scene
    std::optional<BackdropKey> kept_backdrop;
    /// How many of the shown scene's elements the kept picture holds, and the elements that
    /// joined it last time because they had stayed the same.
    std::size_t drawn_backdrop = 0;
    std::vector<Element> joined_backdrop;
    [[nodiscard]] std::size_t backdrop_size();
    /// Sizes of the axes and the legend that are not part of a scene.
    void apply_zoom_to_frame();
    /// `markers` are the marks texts drawn alike keep off (empty otherwise).
    void squeeze_fixed_texts(const std::vector<QRectF>& markers);
    void keep_labels_off_traces();
    /// A legend wider than the plot box runs into the empty right margin rather than over
    /// the tick labels on the left.
    void keep_legend_off_tick_labels();
    /// The curves drawn, the pinned ones too, as small squares along them (canvas pixels).
    [[nodiscard]] std::vector<QRectF> curve_squares() const;
    /// Adds `trace`'s squares in `box` to `squares`.
    void add_curve_squares(const Trace& trace, const QRectF& box, std::vector<QRectF>& squares) const;
    /// What the traces beneath's squares were made for: the same traces, box, ranges and zoom.
    struct SquaresKey {
        // Held, so that no other traces can take their address while kept.
        std::shared_ptr<const std::vector<Trace>> traces;
        QRectF box;
        QCPRange x;
        QCPRange y;
        double zoom = 1.0;
        bool operator==(const SquaresKey& o) const
        {
            return traces == o.traces && box == o.box && x == o.x && y == o.y && zoom == o.zoom;
        }
    };
    struct KeptSquares {
        SquaresKey key;
        std::vector<QRectF> squares;
    };
    mutable std::optional<KeptSquares> beneath_squares;
    /// curve_squares(), made once per placement of the texts.
    const std::vector<QRectF>& placed_curve_squares();
    std::optional<std::vector<QRectF>> placing_curves;
    /// Where drawn alike, the scene's lines as small rectangles, made once per placement: the
    /// texts keep off them where they can.
    std::vector<QRectF> placing_lines;
    /// Drawn alike, the squeeze's last layout stands as the placement of the fixed texts.
    bool fixed_texts_placed = false;
    void size_legend(double zoom);
    /// With curves or marks added, draws the legend smaller where it would cover too much of
    /// the plot box; in any case where it would run off the canvas. Where that would draw it
    /// smaller than the scene's texts at 100 %, or out of the box, its entries take their brief
    /// names first and are then fitted again.
    void fit_legend(bool crowded);
    /// Fits the legend as its entries are named now, from its size at zoom `largest` down.
    void fit_legend_size(bool crowded, double largest);
    void fit_crowded_legend(double largest);
    /// Whether the legend as sized now is drawn smaller than the zoom asks and than the
    /// smallest of the scene's and the overlay's texts at 100 %, or is larger than the plot box.
    [[nodiscard]] bool legend_too_small_or_large() const;
    /// The smallest size of the scene's and the overlay's texts (points); the tick labels' without.
    [[nodiscard]] double smallest_text_size() const;
    /// Shows every entry by its brief name or by its full one; whether any has a brief one
    /// that differs.
    bool name_entries_briefly(bool brief);
    /// Sets the zoom drawn at `size` and the plot box margins for it; true when the zoom changed.
    bool fit_frame(QSize size);
    /// The x axis's caption font, set in the zoom's size, or smaller where the caption would
    /// run off the canvas around the box `margins` leave.
    [[nodiscard]] QFont x_caption_font(QSize size, const QMargins& margins) const;
    void set_x_caption_font(const QFont& font);
    [[nodiscard]] FrameFit::Inputs frame_fit_inputs(QSize size) const;
    FrameFits frame_fits;
    [[nodiscard]] FrameTexts frame_texts(QSize size) const;
    /// The title's width at the zoom drawn, where texts drawn alike are zoomed in (else 0).
    [[nodiscard]] int alike_title_width() const;
    /// The plot box corner where the legend covers the fewest curve points and texts' anchors,
    /// of those where it hides no text (of all four when it would hide one in each).
    [[nodiscard]] Qt::Alignment legend_corner();
    [[nodiscard]] LegendPlace least_ink_legend_place();
    /// How far the legend sits in from the plot box's edges.
    [[nodiscard]] double legend_inset() const;
    /// Points along the scene's traces and the traces beneath, in canvas pixels.
    [[nodiscard]] std::vector<QPointF> curve_points() const;

    /// Takes every kept entry out of the legend: the scene's, then the traces beneath's,
    /// are added again in draw order.
    void take_overlay_entries();
    /// The legend entry of a scene trace: the last replot's when its text and pen are the same.
    void add_scene_entry(const QString& label, const QPen& pen, const QString& brief_label);
    void drop_unused_scene_entries();

    CachedTraces* traces_beneath;
    CachedAxes* kept_axes = nullptr;  // draws around the plot box; its buffer is then not cleared
    CachedGrid* kept_grid = nullptr;
    // Legend entries of the traces beneath, kept while the same traces are passed again.
    std::shared_ptr<const std::vector<Trace>> entries_source;
    std::vector<QPen> entries_pens;
    std::vector<CachedLegendItem*> overlay_entries;
    // The scene traces' entries: those of the last replot, taken again while the same.
    std::vector<CachedLegendItem*> scene_entries;
    std::vector<CachedLegendItem*> unused_scene_entries;
    QCPLayer* text_layer;
    /// Where the cursor's readout finds its room in the plot as laid out now.
    [[nodiscard]] ReadoutRoom readout_room() const;
    /// Redraws the cursor's layer alone and repaints only where the cursor was and is.
    void replot_cursor();

    QCPLayer* marker_layer;
    double zoom_factor = 1.0;
    double drawn_zoom = 1.0;
    double focus_width = focus_frame;
    bool legend_shrunk = false;
    double legend_zoom = 1.0;  // as size_legend() last drew it
    bool texts_alike = false;
    /// The plot box's part of the first filled region holding `anchor` (canvas pixels); for a
    /// text with a `veil`, only where the veil is the region's own colour.
    [[nodiscard]] std::optional<QRectF> tinted_room(QPointF anchor, const std::optional<TextBox>& veil = {}) const;
    /// The markers' squares (canvas pixels) for texts that keep clear of them.
    [[nodiscard]] std::vector<QRectF> marker_squares() const;
    /// Where the scene's texts may go: the canvas, less the focus frame for texts drawn alike.
    [[nodiscard]] QRectF text_bounds() const;
    double legend_drop = 0.0;  // pixels below its top corner, clear of the badge there
    bool legend_moves = false;  // it takes the corner where it hides the least
    LabelPlacer placer;
    // The scene texts' layouts, kept from one replot to the next.
    TextLayouts text_layouts;
    BoxedTextImages boxed_text_images;
    // The scene and overlay last given to render(), drawn again on a zoom change.
    PlotScene shown;
    PlotOverlay shown_overlay;
    // QCustomPlot's own sizes, scaled by the zoom.
    struct FrameSizes {
        // Per axis, bottom, left, top, right: QCustomPlot pads each side differently.
        std::array<int, 4> tick_label_padding{};
        std::array<int, 4> label_padding{};
        QPen frame_pen;
        QSize legend_icon;
        int legend_icon_padding = 0;
        QMargins legend_margins;
    } frame_sizes;
    CursorOverlay* cursor = nullptr;
    QWeakPointer<QCPAbstractPaintBuffer> cursor_buffer;
};

}  // namespace quorvane
