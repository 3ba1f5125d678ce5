// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/text_layouts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// Wide enough that no line breaks but at its line separators, as drawText() sets it.
constexpr double unlimited_line = 0x01000000;

}  // namespace

// The text is laid out in full here, and draw() only places the finished lines. The descent is
// read before the early return because an empty text must report it too.
LaidOutText::LaidOutText(const QString& text, const QFont& font, int flags) : flags(flags)
{
    // As drawText() reads plain text: a line feed breaks the line, a carriage return is a space.
    QString shown = text;
    for (QChar& c : shown) {
        if (c == u'\r') {
            c = u' ';
        } else if (c == u'\n') {
            c = QChar::LineSeparator;
        }
    }
    const QFontMetricsF metrics(font);
    font_descent = metrics.descent();
    // An empty text is zero wide but one font height high. It holds no layout lines, so draw()
    // loops zero times.
    if (shown.isEmpty()) {
        block = QSizeF(0.0, metrics.height());
        return;
    }
    lines.setText(shown);
    lines.setFont(font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);  // each line is aligned when drawn
    lines.setTextOption(option);
    lines.setCacheEnabled(true);
    const double leading = metrics.leading();
    double height = -leading;
    double width = 0.0;
    lines.beginLayout();
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        line.setLineWidth(unlimited_line);
        // Every line starts on a whole pixel.
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0.0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
    }
    lines.endLayout();
    block = QSizeF(width, height);
}

void LaidOutText::draw(QPainter& painter, const QRectF& rect) const
{
    for (int i = 0; i < lines.lineCount(); ++i) {
        const QTextLine line = lines.lineAt(i);
        double x = 0.0;
        if (flags & Qt::AlignRight) {
            x = rect.width() - line.horizontalAdvance();
        } else if (flags & Qt::AlignHCenter) {
            x = (rect.width() - line.horizontalAdvance()) / 2.0;
        }
        // The line already holds its own y from the constructor, so only the block's top is
        // passed. Without an alignment flag for right or centre, x stays 0.
        line.draw(&painter, QPointF(rect.x() + x, rect.y()));
    }
}

std::shared_ptr<const LaidOutText> TextLayouts::get(const QString& text, const QFont& font, int flags)
{
    for (Entry& entry : kept) {
        // The cheap comparisons of length and flags come first, so most mismatches never reach the
        // string and font comparisons.
        if (entry.text.size() == text.size() && entry.flags == flags && entry.text == text && entry.font == font) {
            entry.used = round;
            return entry.layout;
        }
    }
    // Ownership is shared, so a caller may go on using a layout after next_round() drops the
    // entry.
    auto made = std::make_shared<const LaidOutText>(text, font, flags);
    kept.push_back({text, font, flags, made, round});
    return made;
}

void TextLayouts::next_round()
{
    // The comparison runs before the increment: an entry last used in round 5 survives the call
    // that ends round 5 and goes at the one that ends round 6.
    std::erase_if(kept, [this](const Entry& entry) { return entry.used < round; });
    ++round;
}

}  // namespace quorvane
