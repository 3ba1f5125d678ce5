// SPDX-License-Identifier: GPL-3.0-or-later
// Plain texts laid out once and drawn again from that layout. Laying a text out (shaping,
// breaking lines) costs far more than drawing its glyphs, and a replot draws the same texts
// as the last one but for the few whose string changed.
#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace quorvane {

/// A plain text laid out and drawn exactly as QPainter::drawText(rect, flags, text) and
/// QFontMetricsF::boundingRect(rect, flags, text) lay it out and draw it: lines broken at
/// '\n' only, on whole pixels, each aligned horizontally by `flags` within the block.
class LaidOutText {
public:
    LaidOutText(const QString& text, const QFont& font, int flags);
    LaidOutText(const LaidOutText&) = delete;
    LaidOutText& operator=(const LaidOutText&) = delete;

    /// The block the lines take, as boundingRect() gives it for an unlimited rectangle.
    [[nodiscard]] QSizeF size() const { return block; }
    /// The font's descent, in pixels.
    [[nodiscard]] double descent() const { return font_descent; }
    /// Draws the text in `rect` (of size()) in the painter's pen, as drawText() would.
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    QTextLayout lines;
    int flags;
    QSizeF block;
    double font_descent = 0.0;
};

/// The layouts of the texts drawn lately, by string, font and alignment. A replot asks for
/// each of its texts; only the ones not drawn in the last replot are laid out.
class TextLayouts {
public:
    /// The layout of `text` in `font` aligned by `flags`, made now if not kept.
    [[nodiscard]] std::shared_ptr<const LaidOutText> get(const QString& text, const QFont& font, int flags);
    /// Starts a new round of drawing: what the round before last used and the last did not
    /// is dropped. The canvas calls it once per replot.
    void next_round();
    [[nodiscard]] std::size_t size() const { return kept.size(); }

private:
    struct Entry {
        QString text;
        QFont font;
        int flags = 0;
        std::shared_ptr<const LaidOutText> layout;
        std::uint64_t used = 0;  // the last round that asked for it
    };
    std::vector<Entry> kept;
    std::uint64_t round = 1;
};

}  // namespace quorvane
