// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/cell_table_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// As QLabel lays out an HTML table of cells with 12 pixels of right padding: 2 pixels of
// spacing around every cell.
constexpr double cell_padding = 12.0;
constexpr double cell_spacing = 2.0;
// CharacteristicsBlock works out how many characters a gap takes from the public constant, so the
// two have to change together.
static_assert(cell_padding + cell_spacing == CellTableLabel::cell_gap);

// The tables as aligned plain text: each column as wide as its widest cell, two spaces apart.
QString plain_form(const QString& heading, const std::vector<TableRows>& tables)
{
    QString text = heading;
    for (const TableRows& rows : tables) {
        // Counted in characters, not pixels, and afresh for each table. Rows may differ in length:
        // a longer row adds columns that start at width 0.
        std::vector<qsizetype> widths;
        for (const std::vector<TableCell>& row : rows) {
            widths.resize(std::max(widths.size(), row.size()));
            for (std::size_t c = 0; c < row.size(); ++c) {
                widths[c] = std::max(widths[c], row[c].text.size());
            }
        }
        for (const std::vector<TableCell>& row : rows) {
            text += u'\n';
            const qsizetype line_start = text.size();
            for (std::size_t c = 0; c < row.size(); ++c) {
                // With widths 5 and 3, the row «ab», «x» puts «x» at offset 7 of its line and is
                // padded to 12, then cut back to 8 below.
                const qsizetype cell_end = text.size() + widths[c] + 2;
                text += row[c].text;
                if (text.size() < cell_end) {
                    text.resize(cell_end, u' ');
                }
            }
            // No trailing blanks.
            qsizetype end = text.size();
            // Stopping at the line's start keeps the newline and earlier lines, so a row of empty
            // cells becomes an empty line.
            while (end > line_start && text.at(end - 1) == u' ') {
                --end;
            }
            text.truncate(end);
        }
    }
    return text;
}

}  // namespace

void CellTableLabel::show_tables(const QString& shown_heading, std::vector<TableRows> shown, qsizetype caption_width,
                                 qsizetype column_width)
{
    // The minimum widths count as content too: they move the columns even when every cell stays
    // the same.
    if (shown_heading == heading && shown == tables && caption_width == caption_chars && column_width == column_chars) {
        return;
    }
    heading = shown_heading;
    tables = std::move(shown);
    caption_chars = caption_width;
    column_chars = column_width;
    // layout() notices only a changed font by itself, so new content must clear this before
    // setText() leads to a size query.
    laid_out_valid = false;
    // setText() asks for the new size and repaints.
    setText(plain_form(heading, tables));
}

void CellTableLabel::show_text(const QString& text)
{
    // The size and paint overrides choose their mode by whether there are tables, so these go
    // before the text is set. The explicit updates are needed because the new text may equal the
    // tables' plain form, and setText() is then skipped.
    if (!tables.empty()) {
        tables.clear();
        heading.clear();
        laid_out_valid = false;
        updateGeometry();
        update();
    }
    if (text != this->text()) {
        setText(text);
    }
}

// Both layout() and paintEvent() take the heading's font from here, so it is measured as it is
// drawn.
QFont CellTableLabel::heading_font() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

// As QTextDocument lays the tables out under the heading: every line as high as the font's
// line rounded up, a cell's text at its left edge, each column as wide as its widest text
// rounded up, and each table 2 pixels below the one before.
const CellTableLabel::Layout& CellTableLabel::layout() const
{
    if (laid_out_valid && laid_out.font == font()) {
        return laid_out;
    }
    // Starting from an empty layout matters because the column positions are appended below, one
    // list per table.
    laid_out = Layout{};
    laid_out.font = font();
    const QFontMetricsF metrics(font());
    laid_out.row_height = std::ceil(metrics.ascent() + metrics.descent());
    const QSizeF heading_size = cell_layouts.get(heading, heading_font(), Qt::AlignLeft)->size();
    laid_out.heading_height = std::ceil(heading_size.height());
    double width = std::ceil(heading_size.width());
    double height = laid_out.heading_height;
    const double character = metrics.horizontalAdvance(QLatin1Char('0'));
    for (const TableRows& rows : tables) {
        std::vector<double> widest;
        // Only tables with several columns get minimum widths, and the first row decides how many
        // columns get them. With 8-pixel digits, a caption width of 10 and a column width of 6,
        // three columns start at 80, 48 and 48 pixels.
        if (!rows.empty() && rows.front().size() > 1) {
            widest.assign(rows.front().size(), double(column_chars) * character);
            widest.front() = double(caption_chars) * character;
        }
        for (const std::vector<TableCell>& row : rows) {
            widest.resize(std::max(widest.size(), row.size()));
            for (std::size_t c = 0; c < row.size(); ++c) {
                widest[c] = std::max(widest[c], cell_layouts.get(row[c].text, font(), Qt::AlignLeft)->size().width());
            }
        }
        std::vector<double> lefts;
        // Widest texts of 40.3 and 20 pixels give columns at 2 and 57 (2 + 41 + 14), and a table
        // 91 pixels wide.
        double left = cell_spacing;
        for (const double column : widest) {
            lefts.push_back(left);
            left += std::ceil(column) + cell_padding + cell_spacing;
        }
        laid_out.column_lefts.push_back(std::move(lefts));
        width = std::max(width, left);
        // paintEvent() steps down by the same amounts, so the two must agree. Three rows 16 pixels
        // high add 2 + 3 × 18 = 56.
        height += cell_spacing + double(rows.size()) * (laid_out.row_height + cell_spacing);
    }
    laid_out.size = QSizeF(width, height);
    laid_out_valid = true;
    return laid_out;
}

QSize CellTableLabel::sizeHint() const
{
    if (tables.empty()) {
        return CachedTextLabel::sizeHint();
    }
    const QSizeF size = layout().size;
    const QMargins margins = contentsMargins();
    // Adds back the contents margins and the margin that paintEvent() takes off before drawing.
    return QSize(int(std::ceil(size.width())) + margins.left() + margins.right() + 2 * margin(),
                 int(std::ceil(size.height())) + margins.top() + margins.bottom() + 2 * margin());
}

QSize CellTableLabel::minimumSizeHint() const
{
    // Tables neither wrap nor shrink, so their full size is also the least they ask for.
    return tables.empty() ? CachedTextLabel::minimumSizeHint() : sizeHint();
}

bool CellTableLabel::hasHeightForWidth() const
{
    // The height of tables does not depend on the width, whatever wrapping is set for plain text.
    return tables.empty() && CachedTextLabel::hasHeightForWidth();
}

int CellTableLabel::heightForWidth(int width) const
{
    return tables.empty() ? CachedTextLabel::heightForWidth(width) : sizeHint().height();
}

void CellTableLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // Cleared before the base class handles the event, so a size asked for during it is
        // measured in the new font.
        laid_out_valid = false;
    }
    CachedTextLabel::changeEvent(event);
}

void CellTableLabel::paintEvent(QPaintEvent* event)
{
    if (tables.empty()) {
        CachedTextLabel::paintEvent(event);
        return;
    }
    // The rounds start before layout() is called, so that the layouts it fetches and those fetched
    // for drawing belong to the same round.
    cell_layouts.next_round();
    cell_images.next_round();
    const Layout& shown = layout();
    const QRectF area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Moved down as QLabel moves a rich text by its vertical alignment, to a whole pixel.
    double down = 0.0;
    if (alignment() & Qt::AlignVCenter) {
        // A label 101 pixels high with 80 pixels of tables moves them down 10, not 10.5. When the
        // tables are higher than the label they start at its top, and the clip cuts the bottom.
        down = std::max(std::floor((area.height() - shown.size.height()) / 2), 0.0);
    } else if (alignment() & Qt::AlignBottom) {
        down = std::max(std::floor(area.height() - shown.size.height()), 0.0);
    }
    const QPointF origin = area.topLeft() + QPointF(0.0, down);
    QPainter painter(this);
    painter.setClipRect(area);
    const QRectF dirty = QRectF(event->rect()).intersected(area);
    // A glyph may reach a little past its cell.
    const double reach = shown.row_height;
    const auto draw = [&](const QString& text, const QFont& font, QPointF at, const QColor& colour) {
        if (text.isEmpty()) {
            return;
        }
        // Fetched even for a cell outside the repainted area, since its size is needed for the
        // test; only the drawing is skipped.
        const std::shared_ptr<const LaidOutText> cell = cell_layouts.get(text, font, Qt::AlignLeft);
        if (QRectF(at, cell->size()).adjusted(-reach, -reach, reach, reach).intersects(dirty)) {
            cell_images.draw(painter, text, *cell, font, at, colour);
        }
    };
    draw(heading, heading_font(), origin, palette().color(foregroundRole()));
    double top = shown.heading_height;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        top += cell_spacing;
        for (const std::vector<TableCell>& row : tables[t]) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                // The index is valid for rows of any length, because layout() gives each table as
                // many columns as its longest row.
                draw(row[c].text, font(), origin + QPointF(shown.column_lefts[t][c], top), row[c].colour);
            }
            top += shown.row_height + cell_spacing;
        }
    }
}

}  // namespace quorvane
