// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/characteristics.h"
#include "window/follows_pane.h"

class QWidget;

namespace quorvane {

class CellTableLabel;

/// The characteristics under the information text. Without pins: one aligned line per row
/// while the pane is wide enough, and a row too long for it on two lines, its value under its
/// caption, so that no value is cut at the pane's edge. With pins: the table, one column per
/// curve in its colour, broken into tables of as many columns as the pane holds. It fits
/// itself again when the pane is resized or the label's font changes (zoom). Screen readers
/// get the one-line form either way. A pane too narrow for the heading's characters draws the
/// block a little smaller, as small as the heading needs to fit.
class CharacteristicsBlock : public FollowsPane {
public:
    /// Shows in `label`, which sits in `pane`, and follows `pane`'s width and `label`'s font.
    CharacteristicsBlock(CellTableLabel* label, QWidget* pane);

    void show_rows(std::vector<CharacteristicRow> rows);
    void show_table(std::vector<CharacteristicColumn> columns);

protected:
    void refit() override;

private:
    void fit();
    /// The zoom's font, or a smaller one where the pane is too narrow for the heading.
    void fit_font();
    [[nodiscard]] qsizetype columns() const;
    /// The characters a table cell's padding and spacing take in the label's font.
    [[nodiscard]] qsizetype cell_room() const;

    CellTableLabel* label;
    std::vector<CharacteristicRow> rows;
    std::vector<CharacteristicColumn> table_columns;  // with pins; empty without
};

}  // namespace quorvane
