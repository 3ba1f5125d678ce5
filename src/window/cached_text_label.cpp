// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/cached_text_label.h"

#include "window/phrase_breaks.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorvane {

namespace {

// Broken lines kept beyond which the ones used longest ago go.
constexpr std::size_t broken_kept = 64;

}  // namespace

bool CachedTextLabel::paints_itself() const
{
    // Under AutoText, QLabel itself decides by mightBeRichText(), so the same test is made here.
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    // Each condition rules out something that QLabel would draw differently from plain
    // left-aligned rows. A negative indent counts as none only without a frame, because QLabel
    // otherwise derives one from the font.
    return !rich && !wordWrap() && indent() <= 0 && frameWidth() == 0 && isEnabled() &&
           !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) && pixmap().isNull() &&
           (alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft && layoutDirection() == Qt::LeftToRight &&
           !text().isRightToLeft();
}

void CachedTextLabel::set_wrapping(bool on)
{
    if (on == wraps) {
        return;
    }
    wraps = on;
    // Wrapping changes the size hints and the height for a width, so the parent layout must ask
    // again; a repaint alone would keep the old geometry.
    updateGeometry();
    update();
}

int CachedTextLabel::room_in(int width) const
{
    const QMargins margins = contentsMargins();
    return width - margins.left() - margins.right() - 2 * margin();
}

double CachedTextLabel::row_width(const QString& row) const
{
    // Measuring goes through the same cache as painting, so a row measured here need not be laid
    // out again when it is drawn.
    return layouts.get(row, font(), Qt::AlignLeft)->size().width();
}

const QStringList& CachedTextLabel::rows_of(const QString& line, int room) const
{
    // Where a line breaks depends on its width in the font, so a font change makes every kept
    // result stale.
    if (broken_font != font()) {
        broken.clear();
        broken_font = font();
    }
    for (Broken& entry : broken) {
        if (entry.room == room && entry.line == line) {
            entry.used = round;
            return entry.rows;
        }
    }
    // Room is made before adding, so the list never exceeds 64 entries. When full, it is sorted
    // with the latest used first and cut to 32, which keeps the sort from running at each new
    // line.
    if (broken.size() >= broken_kept) {
        std::sort(broken.begin(), broken.end(), [](const Broken& a, const Broken& b) { return a.used > b.used; });
        broken.resize(broken_kept / 2);
    }
    QStringList rows = broken_between_phrases(line, room, [this](const QString& row) { return row_width(row); });
    broken.push_back({line, room, std::move(rows), round});
    // The reference points into `broken` and holds only until the next call, which may clear, sort
    // or grow it. rows_in() copies the rows at once.
    return broken.back().rows;
}

QStringList CachedTextLabel::rows_in(int room) const
{
    const QString& shown = text();
    // split() would give one empty row for an empty text; returning none makes the block height 0.
    if (shown.isEmpty()) {
        return {};
    }
    const QStringList lines = shown.split(u'\n');
    if (!breaks_rows()) {
        return lines;
    }
    QStringList rows;
    for (const QString& line : lines) {
        rows += rows_of(line, room);
    }
    return rows;
}

QStringList CachedTextLabel::rows() const
{
    return rows_in(room_in(width()));
}

double CachedTextLabel::text_width() const
{
    double widest = 0.0;
    const QString& shown = text();
    // Only the text's own line feeds count here, so this is the width without wrapping.
    for (const QStringView line : QStringView(shown).split(u'\n')) {
        widest = std::max(widest, row_width(line.toString()));
    }
    return widest;
}

double CachedTextLabel::block_height(const QStringList& rows) const
{
    // As the paint stacks the rows: each from a whole pixel, a leading apart.
    const double leading = QFontMetricsF(font()).leading();
    double height = -leading;
    for (const QString& row : rows) {
        height = std::ceil(height + leading);
        height += layouts.get(row, font(), Qt::AlignLeft)->size().height();
    }
    // With no rows the height is still minus the leading, hence the floor at 0.
    return std::max(height, 0.0);
}

QSize CachedTextLabel::minimumSizeHint() const
{
    if (!breaks_rows()) {
        return QLabel::minimumSizeHint();
    }
    // As narrow as its widest word, as a wrapping QLabel; as high as unbroken.
    double widest = 0.0;
    for (const QString& row : rows_in(0)) {
        widest = std::max(widest, row_width(row));
    }
    const QMargins margins = contentsMargins();
    // The width is rounded up so that the widest row still fits: 40.2 becomes 41.
    return {int(std::ceil(widest)) + margins.left() + margins.right() + 2 * margin(), QLabel::minimumSizeHint().height()};
}

bool CachedTextLabel::hasHeightForWidth() const
{
    return breaks_rows() || QLabel::hasHeightForWidth();
}

int CachedTextLabel::heightForWidth(int width) const
{
    if (!breaks_rows()) {
        return QLabel::heightForWidth(width);
    }
    const QStringList rows = rows_in(room_in(width));
    // As many rows as the text has lines means that no line was broken: "a\nb" has one line feed
    // and two rows. An empty text has no rows against one line, so it goes on to the sum below and
    // gets the margins alone.
    if (rows.size() == text().count(u'\n') + 1) {
        return sizeHint().height();  // nothing broken
    }
    const QMargins margins = contentsMargins();
    return int(std::ceil(block_height(rows))) + margins.top() + margins.bottom() + 2 * margin();
}

void CachedTextLabel::paintEvent(QPaintEvent* event)
{
    if (!paints_itself()) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel hands a plain text to the style, which draws it in the label's text colour
    // with QPainter::drawText: lines one under the other, each from a whole pixel, the block
    // aligned vertically in the label.
    if (text().isEmpty()) {
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const double leading = QFontMetricsF(font()).leading();
    // The rounds advance before anything is asked for, so that all this paint uses carries the new
    // round. Advancing at the end would leave those entries a round older when the next paint
    // begins.
    layouts.next_round();
    images.next_round();
    ++round;
    // This width equals room_in(width()), so the rows are the ones that heightForWidth() counted
    // for the same width.
    const QStringList rows = rows_in(area.width());
    std::vector<std::shared_ptr<const LaidOutText>> laid_out;
    std::vector<double> tops;
    double height = -leading;
    for (const QString& row : rows) {
        laid_out.push_back(layouts.get(row, font(), Qt::AlignLeft));
        // The stacking must match block_height(), or the label would reserve a height other than
        // the one it paints.
        height = std::ceil(height + leading);
        tops.push_back(height);
        height += laid_out.back()->size().height();
    }
    // Top alignment leaves the offset at 0. A block higher than the area gets a negative one, so
    // it overflows at the top when aligned to the bottom and at both ends when centred.
    double offset = 0.0;
    if (alignment() & Qt::AlignBottom) {
        offset = area.height() - height;
    } else if (alignment() & Qt::AlignVCenter) {
        offset = (area.height() - height) / 2.0;
    }
    const QBrush brush = palette().brush(foregroundRole());
    const bool solid = brush.style() == Qt::SolidPattern;
    // A gradient or pattern has no single colour to pass to images.draw(), so it goes into the pen
    // that LaidOutText::draw() uses.
    if (!solid) {
        painter.setPen(QPen(brush, painter.pen().widthF()));
    }
    for (std::size_t i = 0; i < laid_out.size(); ++i) {
        const QRectF block(QPointF(area.left(), area.top() + offset + tops[i]), laid_out[i]->size());
        // A glyph may reach a little past its line's block.
        const double reach = block.height();
        // A partial repaint skips rows well outside the exposed area. The margin is one row height
        // on each side: a row 15 high at 30 to 45 is drawn if anything between 15 and 60 needs
        // painting.
        if (!block.adjusted(-reach, -reach, reach, reach).intersects(event->rect())) {
            continue;
        }
        if (solid) {
            images.draw(painter, rows[qsizetype(i)], *laid_out[i], font(), block.topLeft(), brush.color());
        } else {
            laid_out[i]->draw(painter, block);
        }
    }
}

}  // namespace quorvane
