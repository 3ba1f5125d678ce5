// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/pole_map.h"

#include "lesson/mode_catalogue.h"
#include "lesson/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quorvane {

namespace {

const QColor pole_colour = colours::blue;
const QColor construction{0x60, 0x60, 0x60};
const QColor segment_colour{0xE0, 0x6C, 0x00};
const QColor tint{0xFF, 0xD6, 0xD6};
const QColor unstable_text{0xB7, 0x1C, 0x1C};
constexpr double pole_size = 12.0;
constexpr double pin_pole_size = 8.0;
// Lines and the tint reach this many spans past the range: beyond every edge however the
// canvas widens one range, yet near enough that clipping and filling them stays cheap.
constexpr double reach_spans = 10.0;

/// Fixed decimals with a true minus sign, and no sign on a value that rounds to zero.
QString number(double value, int decimals)
{
    QString text = fixed(value, decimals);
    if (text.startsWith(u'-')) {
        const bool zero = std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
        text.replace(0, 1, zero ? QString() : QStringLiteral("\u2212"));
    }
    return text;
}

const SliderDefinition& parameter(const QString& mode_name, const char* key)
{
    const Mode* mode = find_mode(mode_name);
    return *std::find_if(mode->parameters.begin(), mode->parameters.end(),
                         [key](const SliderDefinition& s) { return s.key == QLatin1String(key); });
}

double clamped(const QString& mode_name, const char* key, double value)
{
    const SliderDefinition& slider = parameter(mode_name, key);
    // + 0.0 turns −0 into 0: a pole pushed onto the imaginary axis reads ζ = 0.00, not −0.00.
    return std::clamp(value, slider.minimum, slider.maximum) + 0.0;
}

/// 1, 2, 2.5 or 5 times a power of ten, the smallest not below `value`.
double round_up(double value)
{
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (step * decade >= value * (1.0 - 1e-12)) {
            return step * decade;
        }
    }
    return 10.0 * decade;
}

constexpr double label_size = 9.0;
constexpr double veil_margin = 0.1;  // of the label's size
constexpr double real_axis_width = 1.0;
constexpr double imaginary_axis_width = 1.6;

// Points from an axis of `width` to a label beside it: half the axis, the veil's margin and
// the two pixels texts keep from the lines they keep off.
constexpr double veil_gap(double width)
{
    return width / 2.0 + veil_margin * label_size + 2.5;
}

Text label(QPointF at, const QString& text, QColor colour, HAlign h, VAlign v)
{
    Text t;
    t.anchor = at;
    t.text = text;
    t.colour = colour;
    t.size = label_size;
    t.h_align = h;
    t.v_align = v;
    // A veil of the background beneath, so that the grid, and a line crossing a label where it
    // finds no free place, do not cross out its digits.
    t.box = TextBox{colours::white, QColor(Qt::transparent), 0.75, false, veil_margin};
    return t;
}

// A pole's label centred on it, or ending at it when centring would run it over the
// imaginary axis (a pole in the fifth of the stable half next to the axis).
HAlign clear_of_axis(double re, const MapRange& range)
{
    return re > 0.2 * range.x_min ? HAlign::right : HAlign::center;
}

Polyline line(QList<QPointF> points, QColor colour, LineStyle style, double width = 1.2, double opacity = 1.0)
{
    return Polyline{std::move(points), colour, style, width, opacity};
}

void draw_plane(const MapRange& range, PlotScene& scene)
{
    const double far = reach_spans * std::max(range.x_max - range.x_min, range.y_max - range.y_min);
    scene.elements.emplace_back(FilledRegion{{{0.0, -far}, {far, -far}, {far, far}, {0.0, far}}, tint, 1.0});
    scene.elements.emplace_back(line({{-far, 0.0}, {far, 0.0}}, construction, LineStyle::solid, real_axis_width));
    // The imaginary axis darker: crossing it is where stability ends.
    scene.elements.emplace_back(
        line({{0.0, -far}, {0.0, far}}, QColor(0x20, 0x20, 0x20), LineStyle::solid, imaginary_axis_width));
}

/// The right half-plane's name, which the map keeps off the circle where it can.
void name_unstable_half(const MapRange& range, PlotScene& scene)
{
    Text unstable = label({range.x_max / 2.0, range.y_min + 0.06 * (range.y_max - range.y_min)},
                          QStringLiteral("unstable"), unstable_text, HAlign::center, VAlign::bottom);
    unstable.size = 10.0;
    unstable.bold = true;
    // Veiled in the tint itself: the dotted ωn circle and the grid pass beneath the word
    // instead of through it, and the half-plane looks the same around it.
    unstable.box = TextBox{tint, QColor(Qt::transparent), 1.0, false, 0.15};
    scene.elements.emplace_back(unstable);
}

/// The circle of radius ωn through the upper pole `p`.
void draw_circle(Pole p, PlotScene& scene)
{
    constexpr int segments = 180;
    // The unit circle's cosines and sines once: the map is composed again on every move.
    static const std::array<std::pair<double, double>, segments + 1> unit = [] {
        std::array<std::pair<double, double>, segments + 1> points{};
        for (int i = 0; i <= segments; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / segments;
            points[std::size_t(i)] = {std::cos(angle), std::sin(angle)};
        }
        return points;
    }();
    const double omega_n = std::abs(p);
    QList<QPointF> circle;
    circle.resize(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        circle[i] = {omega_n * unit[std::size_t(i)].first, omega_n * unit[std::size_t(i)].second};
    }
    scene.elements.emplace_back(line(std::move(circle), construction, LineStyle::dotted, 1.2));
}

/// The damping ray and the projections of the upper pole `p`, drawn over its ωn circle.
void draw_construction(Pole p, bool labelled, PlotScene& scene)
{
    scene.elements.emplace_back(
        line({{0.0, 0.0}, {1.15 * p.real(), 1.15 * p.imag()}}, construction, LineStyle::dotted, 1.2));
    scene.elements.emplace_back(line({{p.real(), p.imag()}, {p.real(), 0.0}}, pole_colour, LineStyle::dashed, 1.0, 0.7));
    scene.elements.emplace_back(line({{p.real(), p.imag()}, {0.0, p.imag()}}, pole_colour, LineStyle::dashed, 1.0, 0.7));
    if (!labelled) {
        return;
    }
    // Each a little off the axis it names, so that its veil hides no part of that axis.
    Text sigma = label({p.real(), 0.0}, QStringLiteral(" σ = ") + number(p.real(), 2), pole_colour,
                       p.real() < 0.0 ? HAlign::center : HAlign::left, VAlign::top);
    sigma.offset = {p.real() < 0.0 ? 0.0 : veil_gap(imaginary_axis_width), veil_gap(real_axis_width)};
    scene.elements.emplace_back(sigma);
    // A pole on or near the imaginary axis sits where the label starts: the map moves the
    // label past its cross.
    Text omega_d = label({0.0, p.imag()}, QStringLiteral(" ωd = ") + number(p.imag(), 2), pole_colour,
                         HAlign::left, VAlign::bottom);
    omega_d.offset = {veil_gap(imaginary_axis_width), 0.0};
    scene.elements.emplace_back(omega_d);
}

void draw_resonance_cursor(const std::vector<Pole>& poles, double K, double r, PlotScene& scene)
{
    const QPointF at{0.0, r};
    const ResonanceDistances d = resonance_distances(K, -poles[0].real(), r);
    const double lengths[2] = {d.d1, d.d2};
    const bool real_poles = poles[0].imag() == 0.0;
    const bool double_pole = poles[0] == poles[1];
    for (std::size_t i = 0; i < 2; ++i) {
        const QPointF pole{poles[i].real(), poles[i].imag()};
        scene.elements.emplace_back(line({at, pole}, segment_colour, LineStyle::solid, 1.5));
        if (double_pole && i == 1) {
            break;  // one segment, one label for both
        }
        const QString name = double_pole ? QStringLiteral("d₁ = d₂ = ")
                                         : (i == 0 ? QStringLiteral("d₁ = ") : QStringLiteral("d₂ = "));
        // Right of the imaginary axis at the segment's mid height: clear of the axis, the
        // segments and the mark at jr, however short a segment is. Real poles share that
        // height: one label above it, the other below.
        const VAlign v_align = !real_poles || double_pole ? VAlign::baseline : (i == 0 ? VAlign::bottom : VAlign::top);
        scene.elements.emplace_back(label({0.0, (at.y() + pole.y()) / 2.0},
                                          QStringLiteral("  ") + name + number(lengths[i], 3), segment_colour,
                                          HAlign::left, v_align));
    }
    scene.elements.emplace_back(PointMarker{at, segment_colour, 7.0, {}});
    scene.elements.emplace_back(label(at, QStringLiteral("jr, r = ") + number(r, 3) + QStringLiteral(" "),
                                      segment_colour, HAlign::right, VAlign::bottom));
    Text readout;
    readout.anchor = {0.03, 0.97};
    readout.coordinates = Coordinates::box_fraction;
    readout.text = QStringLiteral("M = K/(d₁·d₂)\n  = ") + number(K, 2) + QStringLiteral("/(") + number(d.d1, 3) +
                   QStringLiteral("·") + number(d.d2, 3) + QStringLiteral(")\n  = ") + number(d.magnification, 3);
    readout.size = 9.0;
    readout.v_align = VAlign::top;
    readout.box = TextBox{colours::white, segment_colour, 0.9, true, 0.4};
    scene.elements.emplace_back(readout);
}

bool second_order_like(const QString& mode_name)
{
    return mode_name == second_order || is_frequency_response(mode_name);
}

std::vector<Pole> pin_poles(const QString& mode_name, const std::vector<Pin>& pins)
{
    std::vector<Pole> poles;
    for (const Pin& pin : pins) {
        const std::vector<Pole> own = system_poles(mode_name, pin.parameters);
        poles.insert(poles.end(), own.begin(), own.end());
    }
    return poles;
}

}  // namespace

std::vector<Pole> system_poles(const QString& mode_name, const SliderValues& values)
{
    if (mode_name == first_order) {
        return {Pole(-1.0 / values.at("tau"), 0.0)};
    }
    if (!second_order_like(mode_name)) {
        return {};
    }
    const double zeta = values.at("zeta");
    const double omega_n = is_frequency_response(mode_name) ? 1.0 : values.at("wn");
    if (zeta < 1.0) {
        const double omega_d = omega_n * std::sqrt(1.0 - zeta * zeta);
        const double sigma = -zeta * omega_n + 0.0;  // +0.0: no −0 on the imaginary axis
        return {Pole(sigma, omega_d), Pole(sigma, -omega_d)};
    }
    const double split = omega_n * std::sqrt(zeta * zeta - 1.0);
    return {Pole(-zeta * omega_n + split, 0.0), Pole(-zeta * omega_n - split, 0.0)};
}

MapRange fit_map_range(const std::vector<Pole>& poles, double reach)
{
    double extent = std::abs(reach);
    for (const Pole& p : poles) {
        extent = std::max({extent, std::abs(p.real()), std::abs(p.imag())});
    }
    const double half = round_up(std::max(1.2 * extent, 0.5));
    return {-half, half / 2.0, -half, half};
}

ResonanceDistances resonance_distances(double K, double zeta, double r)
{
    const std::vector<Pole> poles = system_poles(resonance, {{"zeta", zeta}});
    const Pole at(0.0, r);
    ResonanceDistances d;
    d.d1 = std::abs(at - poles[0]);
    d.d2 = std::abs(at - poles[1]);
    d.magnification = K / (d.d1 * d.d2);
    return d;
}

MapRange pole_map_range(const QString& mode_name, const SliderValues& values, const std::vector<Pin>& pins,
                        std::optional<double> cursor_ratio)
{
    std::vector<Pole> poles = system_poles(mode_name, values);
    const std::vector<Pole> pinned = pin_poles(mode_name, pins);
    poles.insert(poles.end(), pinned.begin(), pinned.end());
    return fit_map_range(poles, is_frequency_response(mode_name) ? cursor_ratio.value_or(0.0) : 0.0);
}

PlotScene pole_map_scene(const QString& mode_name, const SliderValues& values, const std::vector<Pin>& pins,
                         std::optional<double> cursor_ratio, const std::optional<MapRange>& range)
{
    PlotScene scene;
    const std::vector<Pole> poles = system_poles(mode_name, values);
    if (poles.empty()) {
        Text none;
        none.anchor = {0.5, 0.5};
        none.coordinates = Coordinates::box_fraction;
        none.text = QStringLiteral("A zero-order system has no poles:\nits output follows the input at once.");
        none.size = 11.0;
        none.h_align = HAlign::center;
        scene.elements.emplace_back(none);
        scene.frame = false;
        return scene;
    }
    const MapRange shown = range.value_or(pole_map_range(mode_name, values, pins, cursor_ratio));
    scene.x_min = shown.x_min;
    scene.x_max = shown.x_max;
    scene.y_min = shown.y_min;
    scene.y_max = shown.y_max;
    scene.x_label = QStringLiteral("Real part σ (1/s)");
    scene.y_label = QStringLiteral("Imaginary part jω (rad/s)");
    scene.grid = true;
    scene.grid_opacity = 0.6;
    scene.equal_scale = true;
    draw_plane(shown, scene);
    name_unstable_half(shown, scene);
    scene.backdrop = scene.elements.size();  // the plane depends on the ranges alone
    // The pins stay while a slider moves, and the circle depends on ωn alone: while ζ moves,
    // only what follows is drawn again, and while ωn moves, only the circle too.
    for (const Pin& pin : pins) {
        for (const Pole& p : system_poles(mode_name, pin.parameters)) {
            scene.elements.emplace_back(CrossMarker{{p.real(), p.imag()}, pin.colour, pin_pole_size, 1.6});
        }
    }
    const bool complex = poles[0].imag() != 0.0 || (second_order_like(mode_name) && values.at("zeta") < 1.0);
    if (second_order_like(mode_name) && complex) {
        draw_circle(poles[0], scene);
    }
    scene.backdrop_while_same = scene.elements.size();

    if (second_order_like(mode_name) && complex) {
        // In resonance the cursor's segments and their lengths take the labels' place.
        draw_construction(poles[0], !(is_frequency_response(mode_name) && cursor_ratio), scene);
    }
    if (is_frequency_response(mode_name) && cursor_ratio) {
        draw_resonance_cursor(poles, values.at("K"), *cursor_ratio, scene);
    }
    for (const Pole& p : poles) {
        scene.elements.emplace_back(CrossMarker{{p.real(), p.imag()}, pole_colour, pole_size, 2.2});
    }
    if (mode_name == first_order) {
        scene.elements.emplace_back(label({poles[0].real(), 0.04 * (shown.y_max - shown.y_min)},
                                          QStringLiteral("s = ") + number(poles[0].real(), 2), pole_colour,
                                          HAlign::center, VAlign::bottom));
        scene.title = QStringLiteral("Pole (τ=") + fixed(values.at("tau"), 2) + QStringLiteral("s)");
        return scene;
    }
    if (!complex) {
        const double y_offset = 0.04 * (shown.y_max - shown.y_min);
        if (poles[0] == poles[1]) {
            scene.elements.emplace_back(label({poles[0].real(), y_offset}, QStringLiteral("×2  s = ") +
                                                                             number(poles[0].real(), 2),
                                              pole_colour, clear_of_axis(poles[0].real(), shown), VAlign::bottom));
        } else {
            // The two labels on either side of the axis, so that near poles do not collide.
            scene.elements.emplace_back(label({poles[0].real(), y_offset},
                                              QStringLiteral("s = ") + number(poles[0].real(), 2), pole_colour,
                                              clear_of_axis(poles[0].real(), shown), VAlign::bottom));
            scene.elements.emplace_back(label({poles[1].real(), -y_offset},
                                              QStringLiteral("s = ") + number(poles[1].real(), 2), pole_colour,
                                              clear_of_axis(poles[1].real(), shown), VAlign::top));
        }
    }
    const double zeta = values.at("zeta");
    scene.title = is_frequency_response(mode_name)
                      ? QStringLiteral("Poles (ζ=") + fixed(zeta, 2) + QStringLiteral(", ωn=1)")
                      : QStringLiteral("Poles (ζ=") + fixed(zeta, 2) + QStringLiteral(", ωn=") +
                            fixed(values.at("wn"), 1) + QStringLiteral(")");
    return scene;
}

QString pole_map_description(const QString& mode_name, const SliderValues& values)
{
    const std::vector<Pole> poles = system_poles(mode_name, values);
    if (poles.empty()) {
        return QStringLiteral("No poles: a zero-order system's output follows the input at once.");
    }
    if (mode_name == first_order) {
        return QStringLiteral("Pole at ") + number(poles[0].real(), 2) + QStringLiteral("; τ = ") +
               fixed(values.at("tau"), 2) + QStringLiteral(" s");
    }
    const double zeta = values.at("zeta");
    QString where;
    if (poles[0].imag() != 0.0 || zeta < 1.0) {
        where = QStringLiteral("Poles at ") + number(poles[0].real(), 2) + QStringLiteral(" ± ") +
                number(poles[0].imag(), 2) + QStringLiteral("j");
    } else if (poles[0] == poles[1]) {
        where = QStringLiteral("Double pole at ") + number(poles[0].real(), 2);
    } else {
        where = QStringLiteral("Poles at ") + number(poles[0].real(), 2) + QStringLiteral(" and ") +
                number(poles[1].real(), 2);
    }
    const QString omega = is_frequency_response(mode_name) ? QStringLiteral("1") : fixed(values.at("wn"), 1);
    return where + QStringLiteral("; ζ = ") + fixed(zeta, 2) + QStringLiteral(", ωn = ") + omega;
}

SliderValues drag_pole(const QString& mode_name, const SliderValues& values, std::size_t index, Pole to,
                       bool on_real_axis, std::optional<Pole> other)
{
    if (mode_name == first_order) {
        // σ ≥ 0 has no τ: the pole stops at the slowest one the slider reaches.
        const double tau = to.real() < 0.0 ? -1.0 / to.real() : parameter(mode_name, "tau").maximum;
        return {{"tau", clamped(mode_name, "tau", tau)}};
    }
    if (is_frequency_response(mode_name)) {
        return {{"zeta", clamped(mode_name, "zeta", -to.real())}};
    }
    if (mode_name != second_order) {
        return {};
    }
    const double zeta = values.at("zeta");
    if (on_real_axis && zeta >= 1.0) {
        const std::vector<Pole> poles = system_poles(mode_name, values);
        const double kept = other.value_or(poles[1 - std::min<std::size_t>(index, 1)]).real();
        const double moved = std::min(to.real(), -1e-9);
        const double omega_n = std::sqrt(moved * kept);
        return {{"wn", clamped(mode_name, "wn", omega_n)},
                {"zeta", clamped(mode_name, "zeta", -(moved + kept) / (2.0 * omega_n))}};
    }
    const double omega_n = std::abs(to);
    if (omega_n == 0.0) {
        return {{"wn", parameter(mode_name, "wn").minimum}, {"zeta", values.at("zeta")}};
    }
    return {{"wn", clamped(mode_name, "wn", omega_n)}, {"zeta", clamped(mode_name, "zeta", -to.real() / omega_n)}};
}

SliderValues key_move_pole(const QString& mode_name, const SliderValues& values, std::size_t index, PoleKey key,
                           double step)
{
    const std::vector<Pole> poles = system_poles(mode_name, values);
    if (poles.empty()) {
        return {};
    }
    index = std::min(index, poles.size() - 1);
    Pole p = poles[index];
    if (p.imag() < 0.0) {
        p = std::conj(p);  // the keys move the upper pole; its conjugate follows
    }
    const bool sideways = key == PoleKey::left || key == PoleKey::right;
    const double sign = key == PoleKey::left || key == PoleKey::down ? -1.0 : 1.0;
    Pole to = sideways ? p + Pole(sign * step, 0.0) : p + Pole(0.0, sign * step);
    if (is_frequency_response(mode_name)) {
        if (!sideways) {
            to /= std::abs(to);  // round the unit circle
        }
    } else if (p.imag() != 0.0) {
        // A complex pole pushed past the imaginary axis stays on it at its height: a sideways
        // key never moves it up or down. Pushed down past the real axis it stops there, where
        // it meets its conjugate (ζ = 1), rather than mirror back up.
        to.real(std::min(to.real(), 0.0));
        to.imag(std::max(to.imag(), 0.0));
    }
    return drag_pole(mode_name, values, index, to, sideways && p.imag() == 0.0);
}

}  // namespace quorvane
