// SPDX-License-Identifier: GPL-3.0-or-later
// What the data cursor's box says, as values: the lines a mode supplies and the function
// that supplies them for a sample of the curve.
#pragma once

#include <Eigen/Core>
#include <QColor>
#include <QString>

#include <functional>
#include <vector>

namespace quorvane {

/// One line of the readout; a valid `swatch` draws a small square of that colour before it.
/// A `brief` form (empty: none) says the same in fewer words, for a box short of room.
struct ReadoutLine {
    QString text;
    QColor swatch;
    QString brief{};
    bool operator==(const ReadoutLine&) const = default;
};

/// The readout for sample `index` of the curve, at (x, y).
using ReadoutSource = std::function<std::vector<ReadoutLine>(Eigen::Index index, double x, double y)>;

}  // namespace quorvane
