// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/redraw_cycle.h"

#include "models/response_models.h"
#include "lesson/mode_catalogue.h"
#include "lesson/number_format.h"

#include <cmath>

namespace quorvane {

namespace {

void draw_time_domain_elements(const Eigen::ArrayXd& t, const Eigen::ArrayXd& y, double K, PlotScene& scene)
{
    const double t_last = t[t.size() - 1];
    scene.elements.emplace_back(Trace{{{0.0, 0.0}, {0.0, 1.0}, {t_last, 1.0}},
                                      colours::green, LineStyle::solid, 2.0, 0.6, QStringLiteral("Input x(t)")});
    if (std::abs(K - 1.0) > 0.01) {
        scene.elements.emplace_back(Trace{{{0.0, K}, {t_last, K}}, colours::red, LineStyle::dashed, 1.5, 0.6,
                                          QStringLiteral("Target (K=") + fixed(K, 1) + QStringLiteral(")")});
    }
    Trace output{{}, colours::blue, LineStyle::solid, 2.5, 1.0, QStringLiteral("Output y(t)")};
    output.points.reserve(t.size());
    for (Eigen::Index i = 0; i < t.size(); ++i) {
        output.points.append({t[i], y[i]});
    }
    scene.elements.emplace_back(std::move(output));
    scene.x_label = QStringLiteral("Time (s)");
    scene.y_label = QStringLiteral("Amplitude");
}

}  // namespace

std::optional<Redraw> compose_plot(const QString& mode_name, const SliderValues& values)
{
    const Mode* mode = find_mode(mode_name);
    if (mode == nullptr) {
        return std::nullopt;
    }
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
    if (is_frequency_response(mode_name)) {
        result = resonance_view(values, x, scene);
    } else {
        result = mode->view(values, x, scene);
        draw_time_domain_elements(x, result.y, K, scene);
        if (mode_name == first_order) {
            draw_time_constant_markers(values, scene);
        }
    }
    const ViewText& text = result.text;

    scene.x_min = 0.0;
    scene.x_max = x_limit;
    scene.y_min = 0.0;
    scene.y_max = y_limit;
    scene.title = text.title;
    scene.grid = true;
    scene.grid_opacity = 0.6;
    scene.legend = true;
    redraw.info = text.info;
    redraw.curve = {std::move(x), std::move(result.y)};
    return redraw;
}

}  // namespace quorvane
