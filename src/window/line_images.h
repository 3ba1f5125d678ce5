// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of text kept as the pixels they paint. Rasterising a line's glyphs one by one costs
// far more than copying its finished image, and a label redrawn for a new value shows the
// same lines as before but for the one that holds the value.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

namespace quorvane {

class LaidOutText;

/// The images of the lines drawn lately, each keyed by what decides its pixels: its string,
/// font and the resolution it was laid out at, colour, the device pixel ratio, where between
/// device pixels it starts and the painter's text hints. A line is drawn from its image only
/// where that gives the very pixels drawing its glyphs gives; elsewhere (a subpixel-rendered
/// font, say, which needs the pixels beneath) its glyphs are drawn.
class LineImages {
public:
    /// Draws `line`, laid out as `layout` in `font`, with its block's top left at `at`
    /// (logical coordinates) in `colour`, as layout.draw() would in a pen of that colour.
    void draw(QPainter& painter, const QString& line, const LaidOutText& layout, const QFont& font, QPointF at,
              const QColor& colour);
    /// Drops the images not drawn for a while; called once per paint.
    void next_round();
    [[nodiscard]] std::size_t size() const { return kept.size(); }
    /// Whether the last draw() was a copy of an image rather than glyphs drawn. A line's first
    /// draw is always its glyphs: only a line drawn again is kept as an image.
    [[nodiscard]] bool last_from_image() const { return from_image; }

private:
    // What decides a line's pixels but its string.
    struct Look {
        QFont font;
        int dpi = 0;
        QRgb colour = 0;
        double ratio = 1.0;
        QPointF fraction;  // of a device pixel, where the block starts
        int hints = 0;
        bool operator==(const Look&) const = default;
    };
    struct Entry {
        QString line;
        Look look;
        QImage image;   // device pixels, only the part that holds ink
        QPoint offset;  // of the image from the block's first device pixel
        std::uint64_t used = 0;
    };
    // Whether images give the exact pixels for lines of this look (fraction left out).
    struct Verdict {
        Look look;
        bool exact = false;
    };

    const Entry& image_of(const QString& line, const LaidOutText& layout, const Look& look);
    bool exact_for(const Look& look, const LaidOutText& layout);

    std::vector<Entry> kept;
    // Lines drawn once as glyphs: a line gets an image when it is drawn again, so that a line
    // that changes on every redraw (the one holding the value moved) never pays for one.
    struct Sighting {
        QString line;
        Look look;
        std::uint64_t used = 0;
    };
    std::vector<Sighting> seen;
    /// Whether `line` in `look` was drawn before; notes it when not.
    bool seen_before(const QString& line, const Look& look);
    std::vector<Verdict> verdicts;
    std::uint64_t round = 1;
    bool from_image = false;
};

}  // namespace quorvane
