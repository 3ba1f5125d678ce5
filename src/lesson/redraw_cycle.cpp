// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/redraw_cycle.h"

#include "models/response_models.h"
#include "lesson/main_curve.h"
#include "lesson/mode_catalogue.h"
#include "lesson/number_format.h"

#include <cmath>

namespace quorvane {

namespace {

// Turns a mode name and slider values into a finished plot scene, its information text and the
// samples of the main curve. compose_plot checks its input first, then samples x, lets the mode's
// view compute y and add its own elements, and afterwards adds the shared time-domain traces and
// the optional extras. The helpers append to one shared PlotScene, so their call order is the
// order of its elements. Axis limits, title and legend are set at the end.
void draw_time_domain_elements(const Eigen::ArrayXd& t, const Eigen::ArrayXd& y, double K, PlotScene& scene)
{
    // Needs at least one sample, since an empty t would be indexed at −1.
    const double t_last = t[t.size() - 1];
    scene.elements.emplace_back(Trace{{{0.0, 0.0}, {0.0, 1.0}, {t_last, 1.0}},
                                      colours::green, LineStyle::solid, 2.0, 0.6, QStringLiteral("Input x(t)")});
    // Within 0.01 of K = 1 the target would lie on the input's own line at 1, so it is left out.
    if (std::abs(K - 1.0) > 0.01) {
        scene.elements.emplace_back(Trace{{{0.0, K}, {t_last, K}}, colours::red, LineStyle::dashed, 1.5, 0.6,
                                          QStringLiteral("Target (K=") + fixed(K, 1) + QStringLiteral(")")});
    }
    scene.elements.emplace_back(
        Trace{sample_points(t, y), colours::blue, LineStyle::solid, 2.5, 1.0, QStringLiteral("Output y(t)")});
    scene.x_label = QStringLiteral("Time (s)");
    scene.y_label = QStringLiteral("Amplitude");
}

const QColor phase_colour{0xD9, 0x5F, 0x02};  // orange: no mode's curve nor pin uses it
const QColor envelope_colour{0x4D, 0x4D, 0x4D};

// The phase on the left axis's coordinates: 0° at the top, −180° at the bottom.
void draw_phase(const Eigen::ArrayXd& r, const Eigen::ArrayXd& phase, double y_limit, PlotScene& scene)
{
    // With y_limit = 5, 0° lands at 5, −90° at 2.5 and −180° at 0. The trace below repeats this
    // formula for whole arrays, and the right axis spans the same −180 to 0, so the three must
    // change together.
    const auto to_left_axis = [y_limit](double degrees) { return y_limit * (1.0 + degrees / 180.0); };
    scene.elements.emplace_back(Trace{sample_points(r, y_limit * (1.0 + phase / 180.0)), phase_colour,
                                      LineStyle::dashed, 2.0, 1.0, QStringLiteral("Phase φ (°)")});
    // At r = 1 the phase is −90° whatever the positive damping, so the marker needs no ζ.
    scene.elements.emplace_back(PointMarker{{1.0, to_left_axis(-90.0)}, phase_colour, 7.0, {}});
    Text mark;
    mark.anchor = {1.0, to_left_axis(-90.0)};
    // On two lines: on one it ran across the right axis when zoomed in.
    mark.text = QStringLiteral("  φ = \u221290°\n  at r = 1");
    mark.colour = phase_colour;
    mark.size = 9.0;
    mark.v_align = VAlign::top;
    // Veiled: the magnitude curve and the pins, steep at r = 1, pass beneath it, not through it.
    mark.box = TextBox{colours::white, QColor(Qt::transparent), 0.8, false, 0.1};
    scene.elements.emplace_back(mark);
    scene.right_axis = RightAxis{-180.0, 0.0, 45.0, QStringLiteral("Phase φ (°)")};
}

// K(1 ± e^(−ζωn·t)/√(1−ζ²)): the bounds the oscillation decays within.
void draw_envelope(const Eigen::ArrayXd& t, double K, double omega_n, double zeta, PlotScene& scene)
{
    // At ζ = 1 the root below is zero and above it NaN, while at ζ = 0 nothing decays. The negated
    // form also turns away a NaN ζ.
    if (!(zeta > 0.0 && zeta < 1.0)) {
        return;
    }
    // For ζ = 0.6 the root is 0.8, so reach starts at 1.25 and, with K = 1, the bounds start at
    // 2.25 and −0.25.
    const Eigen::ArrayXd reach = (-zeta * omega_n * t).exp() / std::sqrt(1.0 - zeta * zeta);
    for (const double sign : {1.0, -1.0}) {
        // Only the upper bound carries a label, so the pair is named once.
        scene.elements.emplace_back(Trace{sample_points(t, K * (1.0 + sign * reach)), envelope_colour,
                                          LineStyle::dotted, 1.5, 0.9,
                                          sign > 0.0 ? QStringLiteral("Envelope") : QString()});
    }
}

}  // namespace

Eigen::ArrayXd phase_curve(const Eigen::ArrayXd& r, double zeta)
{
    return r.unaryExpr([zeta](double ratio) { return phase_lag_degrees(ratio, zeta); });
}

std::optional<Redraw> compose_plot(const QString& mode_name, const SliderValues& values, const PlotExtras& extras)
{
    const Mode* mode = find_mode(mode_name);
    if (mode == nullptr) {
        return std::nullopt;
    }
    // Checked before anything is drawn, because the reads below and in the views call at() without
    // testing for the key.
    for (const SliderDefinition& slider : all_sliders(*mode)) {
        if (!values.contains(slider.key)) {
            return std::nullopt;
        }
    }

    Redraw redraw;
    PlotScene& scene = redraw.scene;
    const double x_limit = values.at("t_max");
    const double y_limit = values.at("y_max");
    const double K = values.at("K");

    Eigen::ArrayXd x = x_samples(mode_name, x_limit);
    TimeDomainResult result;
    // Here x holds frequency ratios, not seconds, so the step input and target traces are left to
    // the other branch.
    if (is_frequency_response(mode_name)) {
        result = resonance_view(values, x, scene);
    } else {
        // The view has to run first: it computes the y that the output trace then draws.
        result = mode->view(values, x, scene);
        draw_time_domain_elements(x, result.y, K, scene);
        if (mode_name == first_order) {
            draw_time_constant_markers(values, scene);
        }
    }
    if (extras.phase && is_frequency_response(mode_name)) {
        draw_phase(x, phase_curve(x, values.at("zeta")), y_limit, scene);
    }
    if (extras.envelope && mode_name == second_order) {
        draw_envelope(x, K, values.at("wn"), values.at("zeta"), scene);
    }
    const ViewText& text = result.text;

    // The phase mapping relies on the left axis running from exactly 0 to y_limit.
    scene.x_min = 0.0;
    scene.x_max = x_limit;
    scene.y_min = 0.0;
    scene.y_max = y_limit;
    scene.title = text.title;
    scene.grid = true;
    scene.grid_opacity = 0.6;
    scene.legend = true;
    redraw.info = text.info;
    // The samples are moved out only now, after the last drawing step has read them.
    redraw.curve = {std::move(x), std::move(result.y)};
    return redraw;
}

}  // namespace quorvane
