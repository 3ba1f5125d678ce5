// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/response_models.h"
#include "models/step_characteristics.h"
#include "lesson/main_curve.h"
#include "lesson/number_format.h"
#include "lesson/views.h"

#include <cmath>

namespace quorvane {

namespace {

// Plots the magnification of a driven second order system against the frequency ratio, marks its
// peak and warns when that peak passes a limit line. resonance_view computes the curve, appends
// the trace, marker, limit and warning to the caller's scene, and returns y with the texts. The
// limit is a share of the plot's height, so moving the y_max slider can switch the warning on or
// off.
Text failure_warning(double x_limit, double y_limit)
{
    Text warning;
    warning.anchor = {x_limit / 2.0, 0.9 * y_limit};
    warning.text = QStringLiteral("⚠️ DANGER: RESONANCE FAILURE");
    warning.colour = colours::red;
    warning.size = 12.0;
    warning.bold = true;
    warning.h_align = HAlign::center;
    warning.box = TextBox{colours::white, colours::red, 1.0, false, 1.0 / 3.0};
    return warning;
}

}  // namespace

TimeDomainResult resonance_view(const SliderValues& values, const Eigen::ArrayXd& r, PlotScene& scene)
{
    const double K = values.at("K");
    const double zeta = values.at("zeta");
    const double x_limit = values.at("t_max");
    const double y_limit = values.at("y_max");
    Eigen::ArrayXd y = frequency_response_magnitude(r, K, zeta);

    scene.x_label = QStringLiteral("Frequency Ratio (ω / ωn)");
    scene.y_label = QStringLiteral("Magnification Factor");

    const std::optional<ResonancePeak> peak = resonance_peak(K, zeta);
    // Without a resonance peak the curve is highest at r = 0, where it equals K, so these
    // fallbacks still give the maximum.
    const double r_peak = peak ? peak->ratio : 0.0;
    const double v_peak = peak ? peak->magnification : K;

    scene.elements.emplace_back(
        Trace{sample_points(r, y), colours::magenta, LineStyle::solid, 2.5, 1.0, QStringLiteral("Magnitude Ratio")});

    // A ratio of 0 stands for no peak: marker and caption are skipped, but v_peak still counts in
    // the limit test below.
    if (r_peak > 0.0) {
        scene.elements.emplace_back(PointMarker{{r_peak, v_peak}, colours::red, 8.0, QStringLiteral("Resonance Peak")});
        Text peak_text;
        peak_text.anchor = {r_peak + 0.1, v_peak};
        peak_text.text = QStringLiteral("Peak: ") + fixed(v_peak, 2) + QStringLiteral("x");
        peak_text.colour = colours::red;
        peak_text.bold = true;
        scene.elements.emplace_back(peak_text);
    }

    // With y_max = 5 the limit is 4. For K = 1, ζ = 0.2 peaks near 2.55 and stays under it, while
    // ζ = 0.1 peaks near 5.03 and brings up the warning.
    const double failure_threshold = 0.8 * y_limit;
    scene.elements.emplace_back(HorizontalSegment{failure_threshold, 0.0, x_limit, colours::red, LineStyle::dashed, 1.5,
                                                  0.5, QStringLiteral("Structural Limit")});
    // Compares the calculated peak, not the samples, so the warning depends neither on sample
    // spacing nor on whether the peak lies inside x_limit.
    if (v_peak > failure_threshold) {
        scene.elements.emplace_back(failure_warning(x_limit, y_limit));
    }

    return {std::move(y),
            {QStringLiteral("Frequency Response (ζ=") + fixed(zeta, 2) + QStringLiteral(")"),
             QStringLiteral("Resonance Mode:\nK (Gain) = ") + fixed(K, 2) + QStringLiteral("\nζ (Damping) = ") +
                 fixed(zeta, 2) + QStringLiteral("\n\nAnalysis:\nLower Damping = Higher Peak.")}};
}

}  // namespace quorvane
