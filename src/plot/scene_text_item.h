// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_scene.h"

#include <qcustomplot.h>

#include <memory>
#include <optional>
#include <vector>

namespace quorvane {

class BoxedTextImages;
class LabelPlacer;
class LaidOutText;
class TextLayouts;

/// Draws one scene text: aligned on its rotated extent, optional square or rounded
/// box with its own opacity, never clipped to the axis rect.
class SceneTextItem : public QCPAbstractItem {
public:
    /// `offset` shifts the text by that many pixels from its anchor; `zoom` scales its
    /// font, box margin and box edge. With `layouts` (which must outlive the item) the text
    /// is laid out once for every item that draws the same string in the same font. With
    /// `images` (which must outlive the item too) a boxed text is drawn from a kept image.
    SceneTextItem(QCustomPlot* plot, const Text& text, QPointF offset = {}, double zoom = 1.0,
                  TextLayouts* layouts = nullptr, BoxedTextImages* images = nullptr);

    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }

    /// A movable text takes the place a LabelPlacer gives it, with a leader line back to its
    /// anchor when moved far, or is left out when there is none; a fixed one stays at its anchor.
    void set_movable(bool can_move) { movable = can_move; }
    [[nodiscard]] bool is_movable() const { return movable; }
    /// A fixed text drawn at this share of its size (1 as given): zoomed in, the canvas draws
    /// its texts smaller where they would otherwise sit on one another.
    void set_squeeze(double share) { squeeze = share; }
    /// A fixed text that moves off whatever the placer holds already (texts, marks) to the
    /// nearest free place inside `room`, where its anchor's place is taken.
    void set_keep_clear(const QRectF& room) { clear_room = room; }
    /// A fixed text kept clear that also keeps off these rectangles (the scene's lines, which
    /// must outlive the placing) where a free place allows; where none does, only the texts
    /// and marks count.
    void set_keep_off(const std::vector<QRectF>* lines) { kept_off = lines; }
    /// A fixed text drawn smaller where it is larger than `room` (a tinted region it names).
    void set_fit_room(const QRectF& room) { fit_room = room; }
    [[nodiscard]] bool has_fit_room() const { return fit_room.has_value(); }
    /// A fixed text too wide for its room, drawn at less than `below` of its size on one line,
    /// is drawn on two lines where that makes it larger.
    void set_may_break(bool on, double below = 0.75)
    {
        may_break = on;
        break_below = below;
    }
    /// After place(): drawn smaller than its squeeze to fit the placer's bounds.
    [[nodiscard]] bool fitted_smaller() const { return shrunk_to_fit; }
    /// After place(): the pixel size of its font as drawn.
    [[nodiscard]] int drawn_pixels() const { return font.pixelSize(); }
    /// After place(): kept clear but found no free place, so it meets another text or mark.
    [[nodiscard]] bool crowded() const { return no_room; }
    /// After place(): kept off lines but found no place clear of them, so it hides some.
    [[nodiscard]] bool over_lines() const { return on_lines; }
    /// Reports the text to `placer` at the current layout; a movable one takes its answer. A
    /// fixed one too large for the placer's bounds at its anchor is drawn smaller to fit.
    void place(LabelPlacer& placer);
    /// The text as given to the canvas.
    [[nodiscard]] const Text& scene_text() const { return text; }
    /// Its extent in canvas pixels, box included, at its full size and unmoved, were its
    /// anchor at `anchor` (canvas pixels, before the offset): where it will be drawn once the
    /// plot box is laid out where `anchor` assumes.
    [[nodiscard]] QRectF extent_at(QPointF anchor);

protected:
    void draw(QCPPainter* painter) override;

private:
    Text text;
    QFont font;
    int font_pixels = 0;  // at the zoom; a text that would leave the canvas is drawn smaller
    QPointF offset;
    double zoom;
    QCPItemPosition* position;
    bool movable = false;
    bool flipped = false;  // drawn on the other side of its anchor, kept off the box's left edge
    double turned = 0.0;   // degrees more than its rotation: upright in a narrow fit room
    double squeeze = 1.0;
    QPointF shift;          // from its anchored place, as placed
    QPointF nudge;          // a boxed text in the plane moved along the box to fit in it
    bool left_out = false;  // no room found
    std::optional<QRectF> clear_room;  // a fixed text kept clear, and where it may go
    std::optional<QRectF> fit_room;    // a fixed text no larger than this
    const std::vector<QRectF>* kept_off = nullptr;
    bool shrunk_to_fit = false;
    bool no_room = false;
    bool on_lines = false;

    struct Layout {
        QPointF anchor;      // pixels
        QPointF origin;      // of the unrotated text block, before any shift
        QRectF local;        // the text block
        QTransform rotation;
        double margin = 0.0;  // of the box
    };
    [[nodiscard]] Layout layout();
    [[nodiscard]] Layout layout(QPointF anchor);
    /// Where a layout draws, box included.
    [[nodiscard]] static QRectF extent_of(const Layout& at);
    /// The text laid out in the current font.
    const LaidOutText& laid_out();
    /// The box and the text, with the painter's origin at the text block's top left.
    void paint_block(QPainter& painter, const Layout& l);
    /// A boxed text copied from its kept image; false where the painter cannot take it one
    /// device pixel for one.
    bool draw_from_image(QCPPainter* painter, const Layout& l, QPointF origin);

    TextLayouts* layouts;
    BoxedTextImages* images;
    std::shared_ptr<const LaidOutText> lines;
    QFont lines_font;  // the font `lines` was laid out in
    bool lines_broken = false;  // and whether on two lines
    bool may_break = false;
    double break_below = 0.75;
    bool broken = false;  // a fixed text far too wide for its room drawn on two lines
    /// The text as drawn: on two lines at its middle space where broken.
    [[nodiscard]] QString drawn_text() const;
};

}  // namespace quorvane
