// SPDX-License-Identifier: GPL-3.0-or-later
// What the data cursor reads out, per mode: the pure formatting behind the overlay.
#pragma once

#include "plot/cursor_readout_lines.h"
#include "lesson/pinned_curves.h"
#include "lesson/views.h"

#include <Eigen/Core>
#include <QColor>
#include <QString>

#include <memory>
#include <vector>

namespace quorvane {

/// A curve drawn besides the main one (a pinned curve), on the same x samples; its
/// `brief_label` (empty: none) tells it from the others in fewer words.
struct ExtraCurve {
    QString label;
    QColor colour;
    Eigen::ArrayXd y;
    QString brief_label{};
};

/// An extra curve's value at the cursor.
struct ExtraValue {
    QString label;
    QColor colour;
    double y = 0.0;
    QString brief_label{};
};

/// The readout at (x, y) of the mode's main curve, then one line per extra value with its
/// colour as swatch, and in brief where the curve has a brief label. Time domain: "t = 2.345 s",
/// "y = 0.8650", "86.5 % of K"; resonance: "r = 0.990", "M = 5.025", "phase = −84.2°".
/// Negative numbers carry U+2212.
[[nodiscard]] std::vector<ReadoutLine> cursor_readout(const QString& mode_name, const SliderValues& values, double x,
                                                      double y, const std::vector<ExtraValue>& extra = {});

/// The canvas's readout for one redraw; mode, values and extra curves are copied into it.
[[nodiscard]] ReadoutSource cursor_readout_source(const QString& mode_name, const SliderValues& values,
                                                  std::vector<ExtraCurve> extra = {});

/// The same with shared extra curves: a redraw that keeps the pins passes them uncopied.
[[nodiscard]] ReadoutSource cursor_readout_source(const QString& mode_name, const SliderValues& values,
                                                  std::shared_ptr<const std::vector<ExtraCurve>> extra);

/// The pinned curves as extra curves, in pin order, briefly labelled by what tells them apart.
[[nodiscard]] std::shared_ptr<const std::vector<ExtraCurve>> pin_readout_curves(const std::vector<Pin>& pins);

/// The same with the pinned curves as extra curves, in pin order.
[[nodiscard]] ReadoutSource cursor_readout_source(const QString& mode_name, const SliderValues& values,
                                                  const std::vector<Pin>& pins);

}  // namespace quorvane
