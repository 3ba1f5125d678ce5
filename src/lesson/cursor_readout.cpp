// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/cursor_readout.h"

#include "models/response_models.h"
#include "lesson/brief_labels.h"
#include "lesson/mode_catalogue.h"
#include "lesson/number_format.h"

#include <algorithm>

namespace quorvane {

namespace {

/// `fixed()` with a true minus sign, and no sign on a value that rounds to zero.
QString signed_fixed(double value, int decimals)
{
    QString text = fixed(value, decimals);
    // fixed() writes an ASCII hyphen first for a negative value, so testing the first character is
    // enough to find one.
    if (text.startsWith('-')) {
        // The scan skips the sign and accepts only zeros and the point. At 3 decimals −0.0004
        // comes out as "-0.000" and is shown as "0.000", while "-84.2" has other digits and gets
        // U+2212.
        const bool zero = std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == '0' || c == '.'; });
        text.replace(0, 1, zero ? QString() : QStringLiteral("\u2212"));
    }
    return text;
}

}  // namespace

// Both K and zeta are read with at(), which throws when the key is missing: a time-domain mode
// must supply K, the frequency response zeta.
std::vector<ReadoutLine> cursor_readout(const QString& mode_name, const SliderValues& values, double x, double y,
                                        const std::vector<ExtraValue>& extra)
{
    std::vector<ReadoutLine> lines;
    const bool frequency = is_frequency_response(mode_name);
    const QString y_name = frequency ? QStringLiteral("M = ") : QStringLiteral("y = ");
    // The extra values below use the same name and decimals, so that their readings compare digit
    // by digit with the main curve's.
    const int y_decimals = frequency ? 3 : 4;
    if (frequency) {
        lines.push_back({QStringLiteral("r = ") + signed_fixed(x, 3), {}});
        lines.push_back({y_name + signed_fixed(y, y_decimals), {}});
        lines.push_back({QStringLiteral("phase = ") + signed_fixed(phase_lag_degrees(x, values.at("zeta")), 1) +
                             QStringLiteral("°"),
                         {}});
    } else {
        lines.push_back({QStringLiteral("t = ") + signed_fixed(x, 3) + QStringLiteral(" s"), {}});
        lines.push_back({y_name + signed_fixed(y, y_decimals), {}});
        const double K = values.at("K");
        // The percentage divides by K, so K = 0 leaves this line out. With K = 2 and y = 1.73 it
        // reads 86.5 %.
        if (K != 0.0) {
            lines.push_back({signed_fixed(100.0 * y / K, 1) + QStringLiteral(" % of K"), {}});
        }
    }
    for (const ExtraValue& value : extra) {
        const QString reading = QStringLiteral(": ") + y_name + signed_fixed(value.y, y_decimals);
        // A missing brief label must stay an empty string: appending the reading to it would give
        // ": y = …", which no longer looks empty.
        lines.push_back({value.label + reading, value.colour,
                         value.brief_label.isEmpty() ? QString() : value.brief_label + reading});
    }
    return lines;
}

ReadoutSource cursor_readout_source(const QString& mode_name, const SliderValues& values,
                                    std::shared_ptr<const std::vector<ExtraCurve>> extra)
{
    // The closure owns copies of the mode and values and a share of the curves, so it stays valid
    // after the caller's arguments are gone. A null `extra` gives no extra lines.
    return [mode_name, values, extra = std::move(extra)](Eigen::Index index, double x, double y) {
        std::vector<ExtraValue> at_x;
        for (std::size_t i = 0; extra && i < extra->size(); ++i) {
            const ExtraCurve& curve = (*extra)[i];
            // The index counts x samples, which the extra curves share with the main one. A curve
            // too short to have that sample is skipped instead of being read past its end.
            if (index < curve.y.size()) {
                at_x.push_back({curve.label, curve.colour, curve.y[index], curve.brief_label});
            }
        }
        return cursor_readout(mode_name, values, x, y, at_x);
    };
}

ReadoutSource cursor_readout_source(const QString& mode_name, const SliderValues& values,
                                    std::vector<ExtraCurve> extra)
{
    // Held through a shared pointer, the curves are not duplicated when the returned readout is
    // copied.
    return cursor_readout_source(mode_name, values,
                                 std::make_shared<const std::vector<ExtraCurve>>(std::move(extra)));
}

std::shared_ptr<const std::vector<ExtraCurve>> pin_readout_curves(const std::vector<Pin>& pins)
{
    auto extra = std::make_shared<std::vector<ExtraCurve>>();
    extra->reserve(pins.size());
    std::vector<QString> labels;
    for (const Pin& pin : pins) {
        labels.push_back(pin.label);
    }
    // All labels go in together, because what tells one pin apart depends on the others. The
    // result is read by pin index below.
    const std::vector<QString> brief = brief_labels(labels);
    for (std::size_t i = 0; i < pins.size(); ++i) {
        const Pin& pin = pins[i];
        // A brief form equal to the full label saves nothing, so it is stored as empty, meaning
        // none.
        extra->push_back({pin.label, pin.colour, pin.y, brief[i] == pin.label ? QString() : brief[i]});
    }
    return extra;
}

ReadoutSource cursor_readout_source(const QString& mode_name, const SliderValues& values,
                                    const std::vector<Pin>& pins)
{
    // The samples are copied out of the pins here, so pins changed later do not alter this
    // readout.
    return cursor_readout_source(mode_name, values, pin_readout_curves(pins));
}

}  // namespace quorvane
