// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that hold for every scene whatever the slider values: only finite numbers, no
// "nan" or "inf" in any text.
#pragma once

#include "plot/plot_scene.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <string>
#include <variant>

namespace quorvane::testing {

/// Every number of the scene that is not finite, as "where=value" lines; empty when all are.
inline std::string non_finite_values(const PlotScene& scene)
{
    // Gathers the findings before returning, so one failed test lists every bad number of the
    // scene and not just the first.
    std::string found;
    const auto check = [&](const char* where, double value) {
        if (!std::isfinite(value)) {
            found += std::string(where) + "=" + std::to_string(value) + "\n";
        }
    };
    check("x_min", scene.x_min);
    check("x_max", scene.x_max);
    check("y_min", scene.y_min);
    check("y_max", scene.y_max);
    check("grid_opacity", scene.grid_opacity);
    for (const Element& element : scene.elements) {
        std::visit(
            [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                // if constexpr drops the branches for other types at compile time; with a plain
                // if, e.points would not compile for a marker. The comparison needs the decayed E
                // because e arrives as a const reference.
                if constexpr (std::is_same_v<E, Trace>) {
                    for (const QPointF& p : e.points) {
                        check("trace x", p.x());
                        check("trace y", p.y());
                    }
                    check("trace width", e.width);
                    check("trace opacity", e.opacity);
                } else if constexpr (std::is_same_v<E, PointMarker>) {
                    check("marker x", e.at.x());
                    check("marker y", e.at.y());
                    check("marker size", e.size);
                } else if constexpr (std::is_same_v<E, HorizontalSegment>) {
                    check("hsegment y", e.y);
                    check("hsegment x_from", e.x_from);
                    check("hsegment x_to", e.x_to);
                    check("hsegment width", e.width);
                    check("hsegment opacity", e.opacity);
                } else if constexpr (std::is_same_v<E, VerticalSegment>) {
                    check("vsegment x", e.x);
                    check("vsegment y_from", e.y_from);
                    check("vsegment y_to", e.y_to);
                    check("vsegment width", e.width);
                    check("vsegment opacity", e.opacity);
                } else if constexpr (std::is_same_v<E, Polyline>) {
                    for (const QPointF& p : e.points) {
                        check("polyline x", p.x());
                        check("polyline y", p.y());
                    }
                    check("polyline width", e.width);
                } else if constexpr (std::is_same_v<E, FilledRegion>) {
                    for (const QPointF& p : e.corners) {
                        check("region x", p.x());
                        check("region y", p.y());
                    }
                } else if constexpr (std::is_same_v<E, CrossMarker>) {
                    check("cross x", e.at.x());
                    check("cross y", e.at.y());
                    check("cross size", e.size);
                } else {
                    // Taken by every type not named above, so a new element type lands here and
                    // compiles only if it has these members. Otherwise it needs a branch of its
                    // own.
                    check("text x", e.anchor.x());
                    check("text y", e.anchor.y());
                    check("text size", e.size);
                    check("text rotation", e.rotation);
                    // The box is optional, and its numbers exist only when it is set.
                    if (e.box) {
                        check("text box opacity", e.box->opacity);
                        check("text box margin", e.box->margin);
                    }
                }
            },
            element);
    }
    return found;
}

/// Whether a shown text spells a non-finite number ("nan", "-inf", "infx", ...), which
/// begins a word: "Resonance" holds "nan" and is fine.
inline bool spells_non_finite(const QString& text)
{
    // Static, so the pattern is built only once. The lookbehind asks that no letter comes just
    // before: "-inf" and "= NaN" match and "Resonance" does not. A longer word that starts this
    // way, such as "infinite", matches too, so scene texts have to do without such words.
    static const QRegularExpression non_finite(QStringLiteral("(?<![[:alpha:]])(nan|inf)"),
                                               QRegularExpression::CaseInsensitiveOption);
    return text.contains(non_finite);
}

/// Every text of the scene, title and axis labels included, one per line.
inline QString scene_texts(const PlotScene& scene)
{
    QStringList texts{scene.title, scene.x_label, scene.y_label};
    for (const Element& element : scene.elements) {
        std::visit(
            [&](const auto& e) {
                // The requires tests let an element type take part just by having a member called
                // text or label. Types with neither add nothing, and one with both would add two
                // entries. Without the tests the lambda would not compile for types that lack the
                // member.
                if constexpr (requires { e.text; }) texts << e.text;
                if constexpr (requires { e.label; }) texts << e.label;
            },
            element);
    }
    // The line break keeps neighbouring texts apart. Joined directly, a text ending in a letter
    // could hide a "nan" at the start of the next one from spells_non_finite.
    return texts.join('\n');
}

}  // namespace quorvane::testing
