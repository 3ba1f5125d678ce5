// SPDX-License-Identifier: GPL-3.0-or-later
// The data cursor: a vertical line at a sample of the main curve, a ring on the curve and a
// readout box beside it, drawn on a layer of its own above everything else.
#pragma once

#include "plot/cursor_readout_lines.h"
#include "plot/readout_places.h"
#include "plot/shared_samples.h"

#include <Eigen/Core>
#include <QColor>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QStaticText>
#include <QStringList>
#include <qcustomplot.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;

namespace quorvane {

/// Index of the sample of the ascending `x` nearest `value`; ties go to the lower index.
/// Assumes `x` is not empty.
[[nodiscard]] Eigen::Index nearest_sample(const Eigen::ArrayXd& x, double value);

/// Where no place is clear of every text: of the best `corner` (none: empty) and the `free`
/// places off `ring` (when not empty), the one over the fewest texts, then the smallest of
/// them together; the corner, else the first, on a tie. A small label hidden for a moment
/// costs less than a mark's reading.
[[nodiscard]] std::optional<QRectF> least_covering(const ReadoutRoom& room, std::optional<QRectF> corner,
                                                   const std::vector<QRectF>& free, const QRectF& ring);

/// Where the cursor's parts go on a canvas, in widget pixels.
struct CursorGeometry {
    QLineF line;          // across the plot box
    QPointF ring_centre;  // on the curve, or on the box's edge when the curve leaves the box
    bool ring_shown = false;
    double ring_radius = 0.0;
    QRectF readout;
};

/// The paint buffer of the cursor's layer. The layer holds nothing but the cursor, so both
/// clearing it and drawing it onto the canvas touch only the area the cursor covers, not a
/// full-size transparent picture. `painted` gives that area for the cursor about to be drawn.
class CursorPaintBuffer : public QCPPaintBufferPixmap {
public:
    CursorPaintBuffer(const QSize& size, double pixel_ratio, std::function<QRegion()> painted);

    void clear(const QColor& colour) override;
    void draw(QCPPainter* painter) const override;
    QCPPainter* startPainting() override;
    /// Widget pixels that hold the cursor since the last clear.
    [[nodiscard]] const QRegion& drawn_region() const { return drawn; }

protected:
    void reallocateBuffer() override;

private:
    std::function<QRegion()> painted;
    QRegion drawn;  // widget pixels holding something; all else is transparent
};

/// The cursor of one canvas. It draws on its own layer, which is buffered only while the
/// cursor shows, and moves by replotting that layer alone.
class CursorOverlay : public QCPLayerable {
    Q_OBJECT
public:
    enum class Kind { mouse, keyboard };

    /// Puts the overlay on `plot`'s layer `layer_name`, which must exist and be the top one.
    CursorOverlay(QCustomPlot* plot, const QString& layer_name);

    /// Takes the curve to read. A shown cursor keeps its x, snapped to the nearest new sample
    /// (the last one when the x range shrank below it); nothing is replotted here.
    void set_curve(SharedSamples x, SharedSamples y, ReadoutSource readout);

    [[nodiscard]] bool shown() const { return sample.has_value(); }
    [[nodiscard]] bool keyboard_shown() const { return shown() && kind == Kind::keyboard; }
    /// The sample the cursor is at; empty while hidden.
    [[nodiscard]] std::optional<Eigen::Index> current_sample() const { return sample; }
    /// The x of sample `index` of the curve read.
    [[nodiscard]] double sample_x(Eigen::Index index) const { return xs[index]; }
    /// The readout as drawn, one entry per line; empty while hidden.
    [[nodiscard]] QStringList readout_text() const;
    /// The pixel size of the readout's font as drawn.
    [[nodiscard]] int readout_font_pixels() const { return readout_font.pixelSize(); }
    /// Where the parts are drawn with the current axes; meaningless while hidden.
    [[nodiscard]] CursorGeometry geometry() const;
    /// Widget pixels the cursor covers with the current axes, antialiasing included; empty
    /// while hidden.
    [[nodiscard]] QRegion painted_region() const;

    /// Shows the cursor (or moves it) at the sample nearest `x`, as `how`. Without a curve
    /// it does nothing.
    void show_at(double x, Kind how);
    /// Shows a keyboard cursor at the sample nearest the middle of the x range.
    void show_in_middle();
    void hide();

    /// Lays the readout out again in the plot's current font (after the font changed), or
    /// smaller where it would not fit the plot box.
    void lay_out_readout();
    /// Gives where the readout finds its room, asked again after each room_changed().
    void set_room_source(std::function<ReadoutRoom()> source);
    /// The plot was laid out anew: the readout's room is asked again when next needed.
    void room_changed();
    /// Replaces how a move redraws the layer (by default its QCPLayer::replot()).
    void set_layer_replot(std::function<void()> replot) { replot_layer = std::move(replot); }
    /// Draws the cursor as its layer would.
    void paint(QCPPainter* painter)
    {
        applyDefaultAntialiasingHint(painter);
        draw(painter);
    }

    /// Pointer moved to `position` (widget pixels): follows it inside the plot box, and
    /// hides a mouse cursor outside it.
    void pointer_moved(QPointF position);
    /// Pointer left the canvas: a mouse cursor hides.
    void pointer_left();
    /// Left/Right (Shift: ten times the step), Home, End and, while shown, Escape.
    /// Returns whether the key is one of them (and was acted on when `act`).
    bool key(const QKeyEvent& event, bool act = true);

signals:
    /// The cursor appeared or disappeared.
    void shown_changed(bool shown);
    /// The readout text changed (a move, or a new curve under a fixed x).
    void readout_changed(const QString& text);

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    /// Moves to `index` and refreshes the readout; replots the layer (fully on a show).
    void go_to(Eigen::Index index, Kind how);
    void refresh_readout();
    /// The readout laid out in `font`, its lines in their brief forms where `brief`; a line
    /// wider than `wrap` pixels (when above zero) is broken after its commas and colons, its
    /// rows after the first indented.
    void lay_out_readout(const QFont& font, double wrap = 0.0, bool brief = false);
    /// Lays the readout out at the largest size from `font`'s down to 100 % at which it has a
    /// place in `room` hiding no text and off the ring (or, `over_texts`, a corner clear of
    /// the legend, the badges and the title): whole, else its lines said briefly, else also
    /// broken to the box's width. Returns false, the layout left undone, where none has.
    bool lay_out_shorter(QFont font, const ReadoutRoom& room, bool over_texts);
    /// Where the ring goes on the curve (on the box's edge when the curve leaves it), and
    /// whether it shows. Only while shown.
    struct RingSpot {
        QPointF centre;
        bool shown = false;
    };
    [[nodiscard]] RingSpot ring_spot() const;
    /// Whether the readout box at `readout` is filled opaque: over a text, or outside the plot
    /// box where the tick labels and captions are.
    [[nodiscard]] bool hides_beneath(const QRectF& readout) const;
    /// The room as last asked; empty without a source.
    [[nodiscard]] const ReadoutRoom* room() const;
    /// The ring with its halo, drawn once per pixel ratio.
    [[nodiscard]] const QImage& ring_picture(double pixel_ratio);

    SharedSamples xs;
    SharedSamples ys;
    ReadoutSource source;
    std::optional<Eigen::Index> sample;
    double anchor_x = 0.0;  // the x the user chose; kept across new curves
    Kind kind = Kind::mouse;
    std::vector<ReadoutLine> lines;
    std::function<void()> replot_layer;
    // Laid out once per readout, not on every move.
    struct Row {
        QStaticText text;
        QColor swatch;        // drawn before the first row of a line that has one
        double indent = 0.0;  // from the box's padding
    };
    std::vector<Row> rows;
    /// The rows' texts as prepared lately, in whatever font and form was tried: fitting the
    /// readout lays it out in several sizes and forms on every move, mostly of the same texts.
    struct Prepared {
        QString text;
        QFont font;
        QStaticText prepared;
        std::uint64_t used = 0;
    };
    std::vector<Prepared> prepared;
    std::uint64_t layout_round = 0;
    [[nodiscard]] const QStaticText& prepared_text(const QString& text, const QFont& font);
    QFont readout_font;
    QSizeF readout_size;
    double line_height = 0.0;
    double swatch_side = 0.0;
    double padding = 0.0;  // inside the box, and between it and the plot box's edges
    std::function<ReadoutRoom()> room_source;
    mutable std::optional<ReadoutRoom> room_kept;  // empty: to be asked again
    // What the font was fitted to: the box, the legend and the smallest font.
    QRectF fitted_box;
    QRectF fitted_legend;
    int fitted_smallest = 0;
    std::vector<QRectF> fitted_marks;  // the badges and the title
    // The readout's places for the room kept, at the size they were found for: the corners
    // clear of the badges and the title, the free places elsewhere (found only when those
    // corners will not do), and the other corners.
    struct Places {
        QSizeF size;
        std::vector<QRectF> clean;       // corners clear of every text
        std::vector<QRectF> over_texts;  // corners over a text, clear of the badges and the title
        std::optional<std::vector<QRectF>> free;
        std::vector<QRectF> rest;
    };
    mutable std::optional<Places> places_kept;
    [[nodiscard]] const Places& places() const;
    // The form the readout was last laid out in (see lay_out_readout(font, wrap, brief)).
    double laid_wrap = 0.0;
    bool laid_brief = false;
    // The readout's place, size and form as last chosen. While a slider is dragged under a
    // still cursor, each new curve keeps them as long as the place stays clear: a box that
    // jumps about or changes its size on every move hides what the student compares.
    struct Kept {
        QRectF rect;
        bool right = false;   // flush with the plot box's right edge: widens leftwards
        bool bottom = false;  // flush with its bottom edge
        QFont font;
        double wrap = 0.0;
        bool brief = false;
        QFont plot_font;               // a zoom changes it: the readout is fitted afresh
        QRectF canvas;                 // so does a resize
        std::vector<QColor> swatches;  // and a pin more or fewer
        std::size_t texts = 0;         // hidden where chosen, as no place hid fewer: no more
    };
    mutable std::optional<Kept> kept;
    mutable QRectF last_placed;  // where the readout was last drawn
    /// Keeps the readout's place as last drawn, with its form (none where it is since laid out anew).
    void keep_placed() const;
    bool following_curve = false;  // new curves came since the cursor last moved
    /// Lays the readout out in the kept form and moves the kept place to hold it (wider only,
    /// never narrower); returns whether that place stays clear in the room as now known.
    bool keep_layout();
    /// Whether the kept form still suits: the same zoom, canvas and lines.
    [[nodiscard]] bool kept_form_holds() const;
    /// Whether the kept place stays clear of everything in the current room and off the ring.
    [[nodiscard]] bool kept_place_clear() const;
    [[nodiscard]] std::vector<QColor> swatches() const;
    /// The ring with its halo as a rect; empty while the ring is hidden.
    [[nodiscard]] QRectF ring_reach() const;
    QImage ring;
};

}  // namespace quorvane
