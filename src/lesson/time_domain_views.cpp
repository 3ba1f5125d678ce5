// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/response_models.h"
#include "lesson/number_format.h"
#include "lesson/views.h"

#include <array>

namespace quorvane {

// Computes the zero- and first-order step responses with their title and info text, and places
// time-constant markers on a plot scene. The two view functions leave the scene untouched; the
// markers come from a separate call that also needs the axis limits. Slider values are read with
// at(), so a missing key throws std::out_of_range.
TimeDomainResult zero_order_view(const SliderValues& values, const Eigen::ArrayXd& t, PlotScene&)
{
    const double K = values.at("K");
    return {step_response_0th(t, K),
            {QStringLiteral("Zero Order System"),
             QStringLiteral("Equation: y(t) = K * x(t)\nK = ") + fixed(K, 2)}};
}

TimeDomainResult first_order_view(const SliderValues& values, const Eigen::ArrayXd& t, PlotScene&)
{
    const double K = values.at("K");
    const double tau = values.at("tau");
    return {step_response_1st(t, K, tau),
            {QStringLiteral("First Order (τ=") + fixed(tau, 2) + QStringLiteral("s)"),
             QStringLiteral("Form: τ(dy/dt) + y = Kx\nK = ") + fixed(K, 2) + QStringLiteral(", τ = ") +
                 fixed(tau, 2) + QStringLiteral(" s")}};
}

void draw_time_constant_markers(const SliderValues& values, PlotScene& scene)
{
    struct Row {
        int n;
        double fraction;  // fixed decimals, as printed on the caption
        const char* caption;
    };
    // Each fraction is 1 - e^-n rounded to three decimals, so a dot lies within 0.0005 K of the
    // first-order curve, not exactly on it.
    static constexpr std::array<Row, 3> rows{{{1, 0.632, "63.2%"}, {2, 0.865, "86.5%"}, {3, 0.95, "95.0%"}}};

    const double tau = values.at("tau");
    const double K = values.at("K");
    const double x_limit = values.at("t_max");
    const double y_limit = values.at("y_max");
    for (const Row& row : rows) {
        const double t_mark = row.n * tau;
        const double y_mark = row.fraction * K;
        // With tau = 2 and t_max = 5, the marks at 2 and 4 can appear and the one at 6 is dropped;
        // a mark exactly on a limit stays.
        if (t_mark > x_limit || y_mark > y_limit) {
            continue;
        }
        scene.elements.emplace_back(PointMarker{{t_mark, y_mark}, colours::red, 6.0, {}});
        Text caption;
        // The offset scales with the axis limit, not K: y_max = 10 puts the caption 0.8 below its
        // dot.
        caption.anchor = {t_mark, y_mark - 0.08 * y_limit};
        caption.text = QString::number(row.n) + QStringLiteral("τ\n") + QLatin1String(row.caption);
        caption.size = 9.0;
        caption.colour = colours::dark_red;
        caption.h_align = HAlign::center;
        caption.v_align = VAlign::top;
        scene.elements.emplace_back(caption);
        if (row.n == 1) {
            scene.elements.emplace_back(
                VerticalSegment{t_mark, 0.0, y_mark, colours::red, LineStyle::dotted, 1.5, 0.5});
        }
    }
}

}  // namespace quorvane
