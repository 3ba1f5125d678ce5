// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/pinned_curves.h"

#include "lesson/brief_labels.h"
#include "lesson/main_curve.h"
#include "lesson/mode_catalogue.h"
#include "lesson/number_format.h"

#include <algorithm>

namespace quorvane {

// Reads the parameters with at(), which throws on a missing key; pin() calls it only after it has
// found all of them.
QString pin_label(const QString& mode_name, const SliderValues& parameters)
{
    const QString gain = QStringLiteral("K=") + fixed(parameters.at("K"), 2);
    if (is_frequency_response(mode_name)) {
        return QStringLiteral("ζ=") + fixed(parameters.at("zeta"), 2) + QStringLiteral(", ") + gain;
    }
    if (mode_name == first_order) {
        return QStringLiteral("τ=") + fixed(parameters.at("tau"), 2) + QStringLiteral("s, ") + gain;
    }
    if (mode_name == second_order) {
        return QStringLiteral("ζ=") + fixed(parameters.at("zeta"), 2) + QStringLiteral(", ωn=") +
               fixed(parameters.at("wn"), 1) + QStringLiteral(", ") + gain;
    }
    return gain;
}

bool PinnedCurves::pin(const QString& mode_name, const SliderValues& values, const Eigen::ArrayXd& x)
{
    const Mode* mode = find_mode(mode_name);
    if (mode == nullptr) {
        return false;
    }
    SliderValues parameters;
    // Only the mode's own parameters are copied. Axis limits stay out, so moving an axis slider
    // does not make the same curve count as a new pin.
    for (const SliderDefinition& slider : mode->parameters) {
        const auto found = values.find(slider.key);
        if (found == values.end()) {
            return false;
        }
        parameters.emplace(slider.key, found->second);
    }
    // The values are compared, not the labels: K = 1.001 and K = 1.004 both read "K=1.00" but make
    // two pins.
    if (std::any_of(kept.begin(), kept.end(), [&](const Pin& pin) { return pin.parameters == parameters; })) {
        return false;
    }
    // Dropping the oldest waits until nothing can refuse the new pin, and comes before the colour
    // is chosen so that the dropped pin's colour is free again.
    if (kept.size() == capacity) {
        kept.erase(kept.begin());
    }
    // The first colour of the palette that no remaining pin wears: always one, as at most five remain.
    QColor colour = pin_palette.front();
    for (const QColor& candidate : pin_palette) {
        if (std::none_of(kept.begin(), kept.end(), [&](const Pin& pin) { return pin.colour == candidate; })) {
            colour = candidate;
            break;
        }
    }
    // Must run before the new pin is added: it moves the older pins to `x` and records the grid,
    // and the new curve is then computed just once.
    follow_samples(mode_name, x);
    kept.push_back({parameters, pin_label(mode_name, parameters), colour, main_response(mode_name, parameters, x)});
    // Needed even after follow_samples, which returns early and keeps the old traces when the grid
    // is the same.
    changed();
    return true;
}

void PinnedCurves::follow_samples(const QString& mode_name, const Eigen::ArrayXd& x)
{
    const double limit = x.size() > 0 ? x[x.size() - 1] : 0.0;
    // Size and last sample stand for the whole grid, so `x` has to be spaced the same way each
    // time. Going from 10 s to 20 s at 10,000 samples changes the limit and recomputes.
    if (x.size() == sample_count && limit == x_limit) {
        return;
    }
    sample_count = x.size();
    x_limit = limit;
    for (Pin& pin : kept) {
        // A pin does not record its mode, so all kept pins must belong to `mode_name`.
        pin.y = main_response(mode_name, pin.parameters, x);
    }
    changed();
}

void PinnedCurves::clear()
{
    kept.clear();
    changed();
}

std::shared_ptr<const std::vector<Trace>> PinnedCurves::traces(const Eigen::ArrayXd& x)
{
    // While the cached traces exist `x` is not looked at, so call follow_samples first when the
    // samples change.
    if (!drawn) {
        auto made = std::make_shared<std::vector<Trace>>();
        std::vector<QString> labels;
        for (const Pin& pin : kept) {
            labels.push_back(pin.label);
        }
        // For a legend with no room for the whole labels: what tells the pins apart.
        const std::vector<QString> brief = brief_labels(labels);
        for (std::size_t p = 0; p < kept.size(); ++p) {
            const Pin& pin = kept[p];
            Trace trace{{}, pin.colour, LineStyle::solid, pin_width, pin_opacity, pin.label, brief[p]};
            trace.points.reserve(pin.y.size());
            for (Eigen::Index i = 0; i < pin.y.size() && i < x.size(); ++i) {
                trace.points.append({x[i], pin.y[i]});
            }
            made->push_back(std::move(trace));
        }
        drawn = std::move(made);
    }
    // Holders of an earlier result keep their list: changed() only gives up this object's share.
    return drawn;
}

}  // namespace quorvane
