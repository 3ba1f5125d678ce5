// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/response_models.h"
#include "lesson/number_format.h"
#include "lesson/views.h"

namespace quorvane {

// Computes the step response of a second order system and annotates it with its damping regime and
// settling time. classify_damping picks one status and colour from ζ, and second_order_view uses
// that result for both the badge and the information text, so the two agree. The view appends only
// the badge and the settling marker to the scene; the response itself goes back to the caller as
// y.
DampingClass classify_damping(double zeta)
{
    // An exact comparison: even ζ = 0.001 counts as underdamped, since its oscillation does die
    // out.
    if (zeta == 0.0) return {QStringLiteral("UNDAMPED (Oscillates Forever)"), QColor(0xD3, 0x2F, 0x2F)};
    if (zeta > 0.0 && zeta < 1.0) {
        // A band inside the underdamped range, both ends included: ζ = 0.7 is reported as optimal,
        // 0.9 as plain underdamped.
        if (zeta >= 0.65 && zeta <= 0.85) {
            return {QStringLiteral("OPTIMAL / FAST SETTLING"), QColor(0x38, 0x8E, 0x3C)};
        }
        return {QStringLiteral("UNDERDAMPED (Oscillates)"), QColor(0xF5, 0x7C, 0x00)};
    }
    // Only exactly 1 is critical; 0.99 was caught above as underdamped, and 1.01 falls through to
    // overdamped.
    if (zeta == 1.0) return {QStringLiteral("CRITICALLY DAMPED"), QColor(0x19, 0x76, 0xD2)};
    return {QStringLiteral("OVERDAMPED (No Overshoot)"), QColor(0x7B, 0x1F, 0xA2)};
}

namespace {

const QColor settling_colour{0xD3, 0x2F, 0x2F};

Text status_badge(const DampingClass& damping)
{
    Text badge;
    badge.anchor = {0.95, 0.95};
    // The anchor is a fraction of the plot box, so the badge keeps its corner whatever the axis
    // limits are.
    badge.coordinates = Coordinates::box_fraction;
    badge.text = damping.status;
    badge.colour = damping.colour;
    badge.size = 11.0;
    badge.bold = true;
    badge.h_align = HAlign::right;
    badge.v_align = VAlign::top;
    badge.box = TextBox{colours::white, damping.colour, 0.85, true, 0.5};
    return badge;
}

void draw_settling_marker(double settling_time, double y_limit, PlotScene& scene)
{
    scene.elements.emplace_back(
        VerticalSegment{settling_time, 0.0, y_limit, colours::red, LineStyle::dash_dot, 1.5, 0.6});
    Text caption;
    // Placed in data coordinates at 5% of the height, so the caption stays near the bottom when
    // y_max changes.
    caption.anchor = {settling_time, 0.05 * y_limit};
    caption.text = QStringLiteral(" Settling Time\n (2%) ≈ ") + fixed(settling_time, 2) + QStringLiteral("s");
    caption.colour = settling_colour;
    caption.size = 9.0;
    caption.h_align = HAlign::right;
    caption.v_align = VAlign::bottom;
    caption.rotation = 90.0;
    scene.elements.emplace_back(caption);
}

}  // namespace

TimeDomainResult second_order_view(const SliderValues& values, const Eigen::ArrayXd& t, PlotScene& scene)
{
    const double K = values.at("K");
    const double omega_n = values.at("wn");
    const double zeta = values.at("zeta");
    Eigen::ArrayXd y = step_response_2nd(t, K, omega_n, zeta);
    const DampingClass damping = classify_damping(zeta);

    scene.elements.emplace_back(status_badge(damping));
    // Without damping the oscillation never settles, so there is no time to mark.
    if (zeta > 0.0) {
        // The search takes the computed samples, so y must exist by now; an empty result simply
        // leaves the marker out.
        if (const auto settling_time = second_order_settling_time(t, y, K, omega_n, zeta)) {
            draw_settling_marker(*settling_time, values.at("y_max"), scene);
        }
    }

    ViewText text;
    text.title = QStringLiteral("Second Order (ζ=") + fixed(zeta, 2) + QStringLiteral(", ωn=") + fixed(omega_n, 1) +
                 QStringLiteral(")");
    text.info = QStringLiteral("Form: d²y/dt² + 2ζωn(dy/dt) + ωn²y = Kωn²x\nK=") + fixed(K, 2) +
                QStringLiteral(", ωn=") + fixed(omega_n, 2) + QStringLiteral(", ζ=") + fixed(zeta, 2) +
                QStringLiteral("\nSystem State:\n  ") + damping.status;
    return {std::move(y), text};
}

}  // namespace quorvane
