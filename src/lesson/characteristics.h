// SPDX-License-Identifier: GPL-3.0-or-later
// The characteristics of a mode's current curve as rows: what the panel block lists, the
// plot marks and the command line reports.
#pragma once

#include "plot/plot_overlay.h"
#include "lesson/main_curve.h"
#include "lesson/views.h"

#include <QColor>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace quorvane {

/// One characteristic: a stable key, the caption a reader sees, the value (absent when not
/// reached within the x range, or when the curve has none), its unit ("" for a pure number),
/// the decimals shown and, for a value the curve does not have at any x range, why.
struct CharacteristicRow {
    QString key;
    QString caption;
    std::optional<double> value;
    QString unit;
    int decimals = 2;
    QString absent_reason{};  // e.g. "none (no overshoot)"; empty: not reached within the x range
    /// Shown in place of a value too small to read at its decimals (a peak time beside an
    /// overshoot of 0.00 %); the value itself stays, for the metrics. Empty: the value shows.
    QString shown_instead{};
    bool operator==(const CharacteristicRow&) const = default;
};

/// Why a value is absent however long the x range.
namespace absent {
inline const QString no_overshoot = QStringLiteral("none (no overshoot)");
inline const QString overshoot_too_small = QStringLiteral("none (overshoot too small to show)");
inline const QString no_resonance_peak = QStringLiteral("none (no resonance peak for ζ ≥ 0.707)");
inline const QString never_settles = QStringLiteral("none (undamped: never settles)");
inline const QString no_lower_half_power = QStringLiteral("none (no lower half-power point for ζ ≥ 0.383)");
inline const QString not_in_x_range = QStringLiteral("not reached within the x range");
}  // namespace absent

/// The rows of mode `mode_name` for its main curve `curve` drawn from `values`.
/// Time domain: rise_time, peak_time, overshoot_percent, settling_time (2 %),
/// settling_time_5, steady_state, and time_constant for first order only. Resonance:
/// peak_ratio, peak_magnification, quality_factor, bandwidth. Empty for an unknown mode.
[[nodiscard]] std::vector<CharacteristicRow> mode_characteristics(const QString& mode_name,
                                                                  const SliderValues& values,
                                                                  const CurveSamples& curve);

/// The rows as mode_characteristics gives them and, when `overlay` is not null, the marks as
/// add_characteristic_marks adds them, from one computation of the figures (as a redraw needs).
[[nodiscard]] std::vector<CharacteristicRow> characteristics_with_marks(const QString& mode_name,
                                                                        const SliderValues& values,
                                                                        const CurveSamples& curve,
                                                                        PlotOverlay* overlay);

/// The value of a row as the panel prints it: fixed decimals and unit, the reason it is
/// absent, or "not reached within the x range".
[[nodiscard]] QString formatted_value(const CharacteristicRow& row);

/// The panel block: a "Characteristics" heading, then one aligned "caption  value" line per row.
/// A row whose line would be longer than `columns` characters gives its value a line of its
/// own, indented under its caption.
[[nodiscard]] QString characteristics_text(const std::vector<CharacteristicRow>& rows,
                                           qsizetype columns = std::numeric_limits<qsizetype>::max());

/// One curve's column of the characteristics table.
struct CharacteristicColumn {
    QString heading;
    QColor colour;
    std::vector<CharacteristicRow> rows;  // the same keys in the same order for every column
};

/// A cell of the characteristics table: its text in its curve's colour.
struct TableCell {
    QString text;
    QColor colour;
    bool operator==(const TableCell&) const = default;
};

/// One table of the block, row by row; every row has a cell for every column.
using TableRows = std::vector<std::vector<TableCell>>;

/// The block with one column per curve: its heading, the tables it is drawn as, each column's
/// heading and values in its colour, and the whole table as aligned plain text (for screen
/// readers and the clipboard).
struct CharacteristicsTable {
    QString plain;
    QString heading;
    std::vector<TableRows> tables;
    /// In characters, where tables stand side by side: the captions' column, and every curve's
    /// (its texts are broken to it), so that the tables' columns line up.
    qsizetype caption_width = 0;
    qsizetype column_width = 0;
};
/// The table breaks into tables of as many columns as fit in `width` characters (the
/// captions and at least one curve each), every cell taking `cell_room` more for its padding;
/// every curve's column is as wide, and a figure is never broken inside. Where no curve fits
/// beside the captions, each gets a table of one column: its heading, then each caption with
/// its value indented under it.
[[nodiscard]] CharacteristicsTable characteristics_table(const std::vector<CharacteristicColumn>& columns,
                                                         qsizetype width = std::numeric_limits<qsizetype>::max(),
                                                         qsizetype cell_room = 3);

/// Adds the plot's marks of the characteristics to `overlay`: a small marker and a short label
/// each, none in the legend. The first-order time constant keeps its 1τ marker and the
/// resonance peak its peak marker; neither is drawn twice.
void add_characteristic_marks(const QString& mode_name, const SliderValues& values, const CurveSamples& curve,
                              PlotOverlay& overlay);

}  // namespace quorvane
