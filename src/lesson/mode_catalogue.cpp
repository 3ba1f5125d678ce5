// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/mode_catalogue.h"

namespace quorvane {

namespace {

// Constants in one source file are initialised in the order they are written, and the slider helps
// below copy these strings. Keep each string above the helps that use it.
const QString gain_caption = QStringLiteral("Static Gain (K)");
const QString damping_caption = QStringLiteral("Damping Ratio (ζ)");

// What each slider means; the range comes from the slider itself.
const QString gain = QStringLiteral("Static gain K");
const QString damping = QStringLiteral("Damping ratio ζ");
const SliderHelp zero_order_gain{gain, {}, QStringLiteral("the output is K times the unit step, a flat line at y = K.")};
const SliderHelp step_gain{gain, {},
                           QStringLiteral("the value the response settles at; it scales the whole curve.")};
// After one time constant the response is at 1 − 1/e of K, hence 63.2 %.
const SliderHelp time_constant{
    QStringLiteral("Time constant τ"), QStringLiteral("s"),
    QStringLiteral("the time to reach 63.2 % of K; larger is slower. The dots mark 1τ, 2τ and 3τ.")};
const SliderHelp natural_frequency{
    QStringLiteral("Natural frequency ωn"), QStringLiteral("rad/s"),
    QStringLiteral("how fast the system moves and oscillates; larger makes the whole response faster.")};
const SliderHelp step_damping{
    damping, {}, QStringLiteral("0 oscillates forever, 1 is critical damping, above 1 no overshoot.")};
const SliderHelp resonance_gain{gain, {},
                                QStringLiteral("the magnification at zero frequency; it scales the whole curve.")};
// A peak exists only while 1 − 2ζ² is positive, that is for ζ below 1/√2 ≈ 0.707.
const SliderHelp resonance_damping{
    damping, {},
    QStringLiteral("lower damping gives a higher, sharper peak near ω = ωn; from 0.707 up there is no peak.")};
const SliderHelp time_axis{QStringLiteral("Time axis limit"), QStringLiteral("s"),
                           QStringLiteral("how many seconds of the response are computed and shown.")};
const SliderHelp amplitude_axis{QStringLiteral("Amplitude axis limit"), {},
                                QStringLiteral("the top of the y axis; the response itself does not change.")};
const SliderHelp ratio_axis{QStringLiteral("Frequency ratio axis limit ω/ωn"), {},
                            QStringLiteral("how far past resonance the curve is computed and shown.")};
const SliderHelp magnification_axis{
    QStringLiteral("Magnification axis limit"), {},
    QStringLiteral("the top of the y axis; the structural limit line sits at 80 % of it.")};

}  // namespace

const std::vector<Mode>& mode_catalogue()
{
    // Built on the first call and not changed afterwards, so references to the list and the
    // pointers find_mode returns stay valid. The three numbers of a slider are minimum, maximum
    // and initial value. Resonance starts ζ at 0.01 where second order allows 0, since an undamped
    // system's magnification at ω = ωn has no finite value. The null view means that mode must not
    // be drawn through `view`.
    static const std::vector<Mode> modes{
        {zero_order,
         {{"K", gain_caption, 0.1, 10.0, 2.0, zero_order_gain}},
         &zero_order_view,
         QStringLiteral("Zero Order: y = K·x, the output follows the step at once.")},
        {first_order,
         {{"K", gain_caption, 0.1, 5.0, 1.0, step_gain},
          {"tau", QStringLiteral("Time Constant (τ)"), 0.1, 5.0, 1.0, time_constant}},
         &first_order_view,
         QStringLiteral("First Order: τ·dy/dt + y = K·x, a smooth rise towards K.")},
        {second_order,
         {{"K", gain_caption, 0.1, 5.0, 1.0, step_gain},
          {"wn", QStringLiteral("Natural Freq (ωn)"), 0.5, 10.0, 3.0, natural_frequency},
          {"zeta", damping_caption, 0.0, 2.0, 0.4, step_damping}},
         &second_order_view,
         QStringLiteral("Second Order: a step response that may overshoot and oscillate, set by ωn and ζ.")},
        {resonance,
         {{"K", gain_caption, 0.1, 5.0, 1.0, resonance_gain},
          {"zeta", damping_caption, 0.01, 1.0, 0.1, resonance_damping}},
         nullptr,
         QStringLiteral("Resonance: how much a second-order system magnifies a sine input, against ω/ωn.")},
    };
    return modes;
}

bool is_frequency_response(const QString& mode_name)
{
    // A substring test, so the short name "Resonance" counts as well as the full "Resonance (Freq
    // Response)". Any new time-domain mode must keep that word out of its name.
    return mode_name.contains(QStringLiteral("Resonance"));
}

const Mode* find_mode(const QString& name)
{
    for (const Mode& mode : mode_catalogue()) {
        // The second half lets a shortened resonance name find its mode: "Resonance" equals no
        // catalogue name, yet both it and the catalogue's name pass the test. A time-domain name
        // has to match exactly, so "First" gives null.
        if (mode.name == name || (is_frequency_response(name) && is_frequency_response(mode.name))) {
            return &mode;
        }
    }
    return nullptr;
}

std::vector<SliderDefinition> axis_sliders(const QString& mode_name)
{
    // Both kinds of mode use the keys t_max and y_max, though in resonance t_max limits a
    // frequency ratio, not a time. The ranges differ: an x limit of 10 is the initial value in
    // time and beyond the maximum of 5 in resonance. A name that is not a frequency response, even
    // an unknown one, gets the time axes.
    if (is_frequency_response(mode_name)) {
        return {{"t_max", QStringLiteral("Frequency Ratio Max"), 1.5, 5.0, 2.5, ratio_axis},
                {"y_max", QStringLiteral("Magnification Max"), 2.0, 20.0, 5.0, magnification_axis}};
    }
    return {{"t_max", QStringLiteral("Time Axis (X Max)"), 2.0, 50.0, 10.0, time_axis},
            {"y_max", QStringLiteral("Amplitude Axis (Y Max)"), 2.0, 10.0, 2.5, amplitude_axis}};
}

std::vector<SliderDefinition> all_sliders(const Mode& mode)
{
    // The list is a fresh copy, so a caller may change it without touching the catalogue.
    std::vector<SliderDefinition> sliders = axis_sliders(mode.name);
    sliders.insert(sliders.end(), mode.parameters.begin(), mode.parameters.end());
    return sliders;
}

QString slider_tooltip(const SliderDefinition& slider)
{
    // QString::number drops trailing zeros, so the limits 0.1 and 5.0 of the time constant read
    // "0.1 to 5" and, with the unit added below, "0.1 to 5 s".
    QString range = QString::number(slider.minimum) + QStringLiteral(" to ") + QString::number(slider.maximum);
    // A pure number has no unit; without this test its range would end in a stray space, as in "(0
    // to 2 )".
    if (!slider.help.unit.isEmpty()) {
        range += QLatin1Char(' ') + slider.help.unit;
    }
    return slider.help.quantity + QStringLiteral(" (") + range + QStringLiteral("): ") + slider.help.effect;
}

QString mode_selector_tooltip()
{
    QStringList lines{QStringLiteral("What to show:")};
    for (const Mode& mode : mode_catalogue()) {
        lines << QStringLiteral("• ") + mode.description;
    }
    // Joining puts line breaks between the lines only, so the tooltip does not end in an empty
    // one.
    return lines.join(QLatin1Char('\n'));
}

}  // namespace quorvane
