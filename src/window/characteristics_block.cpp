// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/characteristics_block.h"

#include "window/cell_table_label.h"
#include "window/fonts.h"
#include "window/wrap_to_pane.h"

#include <QFontMetricsF>
#include <QWidget>

#include <cmath>

namespace quorvane {

// Zooming changes the label's font: as many columns fit as its characters allow then.
CharacteristicsBlock::CharacteristicsBlock(CellTableLabel* label, QWidget* pane) : FollowsPane(label, pane), label(label) {}

void CharacteristicsBlock::show_rows(std::vector<CharacteristicRow> shown)
{
    rows = std::move(shown);
    table_columns.clear();
    label->setAccessibleDescription(characteristics_text(rows));
    fit();
}

void CharacteristicsBlock::show_table(std::vector<CharacteristicColumn> columns)
{
    rows.clear();
    table_columns = std::move(columns);
    fit();
}

void CharacteristicsBlock::refit()
{
    fit_font();
    if (!rows.empty() || !table_columns.empty()) {
        fit();
    }
}

void CharacteristicsBlock::fit_font()
{
    const int width = pane_room(pane);
    if (width <= 0) {
        return;
    }
    // The heading is the longest text that cannot break; everything else breaks at spaces.
    const qsizetype heading = characteristics_text({}).size();
    const QFont font = shrunk_to_fit(zoomed, [&](const QFont& candidate) {
        return QFontMetricsF(candidate).horizontalAdvance(QLatin1Char('0')) * qreal(heading) > width;
    });
    set_fitted_font(font);
}

void CharacteristicsBlock::fit()
{
    if (table_columns.empty()) {
        label->show_text(characteristics_text(rows, columns()));
        return;
    }
    CharacteristicsTable table = characteristics_table(table_columns, columns(), cell_room());
    label->setAccessibleDescription(table.plain);
    label->show_tables(table.heading, std::move(table.tables), table.caption_width, table.column_width);
}

qsizetype CharacteristicsBlock::cell_room() const
{
    const qreal character = QFontMetricsF(label->font()).horizontalAdvance(QLatin1Char('0'));
    // Each column's width is its widest text rounded up to a pixel, and each table starts a
    // spacing in from the block's edge: three pixels more than the gap itself.
    return character > 0 ? qsizetype(std::ceil((CellTableLabel::cell_gap + 3.0) / character)) : 3;
}

qsizetype CharacteristicsBlock::columns() const
{
    const int width = pane_room(pane);
    const qreal character = QFontMetricsF(label->font()).horizontalAdvance(QLatin1Char('0'));
    // Not laid out yet: the first resize fits the block.
    if (width <= 0 || character <= 0) {
        return std::numeric_limits<qsizetype>::max();
    }
    return qsizetype(width / character);
}

}  // namespace quorvane
