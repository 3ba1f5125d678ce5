// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/main_curve.h"
#include "lesson/views.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorvane {

/// One more column of the table: a pinned curve on the same x samples.
struct CsvColumn {
    QString label;  // its legend label
    Eigen::ArrayXd y;
    SliderValues parameters;  // the pin's exact parameter values
    QByteArray name;          // a computed column's plain name such as phase_deg; empty for a pin
};

/// The curve as UTF-8 CSV: `# ` comment lines (program and version, mode, every slider
/// value in panel order, then `# pin N: key=value,…,label="…"` per pin), a header
/// (`t_s,output` or `ratio,magnification`, then per extra column its name, or `pinN_output` or
/// `pinN_magnification` for a pin: ASCII, unique whatever the labels) and one row per sample. Every number is written in its
/// shortest round-trip form. Assumes each extra column has one value per x sample.
[[nodiscard]] QByteArray csv_bytes(const QString& mode_name, const SliderValues& values, const CurveSamples& curve,
                                   const std::vector<CsvColumn>& extra_columns);

}  // namespace quorvane
