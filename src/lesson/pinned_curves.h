// SPDX-License-Identifier: GPL-3.0-or-later
// Pinned curves: a mode's parameter values kept for comparison, each drawn as its main
// curve on the current x samples beneath the live one.
#pragma once

#include "plot/plot_scene.h"
#include "lesson/views.h"

#include <Eigen/Core>
#include <QColor>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace quorvane {

/// One pinned curve: the mode's parameter values when it was pinned (no axis limits), its
/// legend label, its colour and its main curve on the current x samples.
struct Pin {
    SliderValues parameters;
    QString label;
    QColor colour;
    Eigen::ArrayXd y;
};

/// Paul Tol's "muted" scheme, made to stay distinguishable with every common colour-vision
/// deficiency, less its blue, green, rose and purple: those would pass for the plot's own
/// blue output, green input, red limits or magenta magnitude. Teal leads because it stands
/// apart from the live curve in every mode. Its pale cyan and sand fade on a projector, so
/// the last two are a dark grey and a burnt orange, apart from the rest in lightness or hue.
inline const std::array<QColor, 6> pin_palette{
    QColor(0x44, 0xAA, 0x99),  // teal
    QColor(0x88, 0x22, 0x55),  // wine
    QColor(0x99, 0x99, 0x33),  // olive
    QColor(0x33, 0x22, 0x88),  // indigo
    QColor(0x55, 0x55, 0x55),  // dark grey
    QColor(0xBB, 0x55, 0x00),  // burnt orange
};

/// Pins are drawn solid, 1.5 points wide, at this opacity.
constexpr double pin_width = 1.5;
constexpr double pin_opacity = 0.85;

/// The legend label of parameter values in mode `mode_name`, written as the title and the
/// information text write them: "K=2.00"; "τ=1.00s, K=1.00"; "ζ=0.20, ωn=3.0, K=1.00";
/// "ζ=0.20, K=1.00".
[[nodiscard]] QString pin_label(const QString& mode_name, const SliderValues& parameters);

/// The pins of the current mode, oldest first, at most six.
class PinnedCurves {
public:
    static constexpr std::size_t capacity = 6;

    /// Pins the parameters of mode `mode_name` found in `values` (other keys are ignored),
    /// computing the curve on `x`. Returns false, changing nothing, when the same values are
    /// already pinned or a parameter is missing. A seventh pin drops the oldest.
    bool pin(const QString& mode_name, const SliderValues& values, const Eigen::ArrayXd& x);
    /// Recomputes every curve on `x` when the x limit (its last sample) or the sample count
    /// differs from the one they were computed on; otherwise keeps them.
    void follow_samples(const QString& mode_name, const Eigen::ArrayXd& x);
    void clear();

    [[nodiscard]] const std::vector<Pin>& pins() const { return kept; }
    [[nodiscard]] bool empty() const { return kept.empty(); }
    /// The pins as plot traces on `x`, shared until the pins or their samples change; each
    /// with its label's brief form among the pins' for a legend short of room.
    [[nodiscard]] std::shared_ptr<const std::vector<Trace>> traces(const Eigen::ArrayXd& x);

private:
    void changed() { drawn.reset(); }

    std::vector<Pin> kept;
    Eigen::Index sample_count = 0;
    double x_limit = 0.0;
    std::shared_ptr<const std::vector<Trace>> drawn;
};

}  // namespace quorvane
