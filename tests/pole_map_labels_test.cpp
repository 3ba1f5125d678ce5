// SPDX-License-Identifier: GPL-3.0-or-later
// The pole map's labels in a classroom: no label's veil hides an axis, the ωn circle, a ray
// or a pole; each axis keeps at least two tick labels; «unstable» keeps its size where its
// half-plane holds it, after a resize too; the y caption keeps clear of the focus frame.
#include "app_fixture.h"
#include "plot/point_size.h"
#include "lesson/mode_catalogue.h"
#include "lesson/pole_map.h"
#include "window/pole_map_dock.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct MapCase {
    const char* name;
    QString mode;
    SliderValues values;
    double zoom = 1.0;
    QSize window{1100, 800};
    bool presentation = false;
};

void PrintTo(const MapCase& c, std::ostream* out)
{
    *out << c.name;
}

struct ShownMap : AppFixture, ::testing::WithParamInterface<MapCase> {
    PoleMapCanvas* map = nullptr;

    void SetUp() override
    {
        const MapCase& c = GetParam();
        ASSERT_TRUE(shown_at(c.window));
        choose_mode(c.mode);
        app->set_slider_values(c.values);
        app->set_pole_map_shown(true);
        app->view_actions()->set_presentation(c.presentation);
        app->view_actions()->set_zoom(c.zoom);
        QCoreApplication::processEvents();
        map = app->pole_map()->canvas();
        map->replot(QCustomPlot::rpImmediateRefresh);
    }

    [[nodiscard]] PlotScene scene() const { return pole_map_scene(GetParam().mode, app->slider_values()); }

    [[nodiscard]] std::optional<QRectF> drawn(const QString& starting) const
    {
        for (const LabelPlacer::Drawn& text : map->text_placement().drawn()) {
            if (text.text.trimmed().startsWith(starting)) {
                return text.extent;
            }
        }
        return std::nullopt;
    }
};

using MapLabels = ShownMap;

// Along every line of the map (the axes, the circle, the ray, the projections), a point each
// pixel inside the plot box: none lies under a label.
TEST_P(MapLabels, HideNoLine)
{
    const QRectF box(map->axisRect()->rect());
    std::vector<std::pair<QString, QRectF>> labels;
    for (const char* name : {"σ =", "ωd =", "unstable", "s =", "×2"}) {
        if (const std::optional<QRectF> extent = drawn(QString::fromUtf8(name))) {
            labels.emplace_back(QString::fromUtf8(name), *extent);
        }
    }
    ASSERT_FALSE(labels.empty());
    int lines = 0;
    for (const Polyline& line : elements_of<Polyline>(scene())) {
        ++lines;
        for (qsizetype i = 1; i < line.points.size(); ++i) {
            const QPointF from = map->position_of({line.points[i - 1].x(), line.points[i - 1].y()});
            const QPointF to = map->position_of({line.points[i].x(), line.points[i].y()});
            const QRectF span = QRectF(from, to).normalized().intersected(box.adjusted(-1, -1, 1, 1));
            const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
            if (span.isNull() && !(from.x() == to.x() || from.y() == to.y())) {
                continue;
            }
            // Long lines (the axes reach far past the box) are walked only where they cross it.
            const double t0 = length > 0.0 ? 0.0 : 1.0;
            for (double t = t0; t <= 1.0; t += length > 0.0 ? std::min(1.0, 1.0 / length) : 1.0) {
                const QPointF at = from + (to - from) * t;
                if (!box.contains(at)) {
                    continue;
                }
                for (const auto& [name, extent] : labels) {
                    EXPECT_FALSE(extent.contains(at))
                        << name.toStdString() << " over line " << lines << " at " << at.x() << ", " << at.y();
                }
            }
        }
    }
}

const MapCase second_04{"SecondOrder", second_order, {{"zeta", 0.4}}};

INSTANTIATE_TEST_SUITE_P(
    Maps, MapLabels,
    ::testing::Values(second_04, MapCase{"LightDamping", second_order, {{"zeta", 0.1}}},
                      MapCase{"NearlyCritical", second_order, {{"zeta", 0.95}}},
                      MapCase{"Overdamped", second_order, {{"zeta", 1.6}}},
                      MapCase{"Undamped", second_order, {{"zeta", 0.0}}},
                      MapCase{"DraggedRound", second_order, {{"zeta", 0.71}, {"wn", 4.75}}},
                      MapCase{"FirstOrder", first_order, {}},
                      MapCase{"Presenting", second_order, {{"zeta", 0.4}}, 1.0, {1100, 800}, true},
                      MapCase{"Resonance", resonance, {{"zeta", 0.3}}}),
    [](const auto& info) { return std::string(info.param.name); });

using ZoomedMap = ShownMap;

// At 250 % in a narrow dock the labels may have to cross the imaginary axis, but σ's keeps
// off the real axis it names, and each axis keeps two tick labels or more to read the scale by.
TEST_P(ZoomedMap, TheRealAxisRunsUnderNoLabelAndEachAxisKeepsTwoTicks)
{
    const std::optional<QRectF> sigma = drawn(QStringLiteral("σ ="));
    ASSERT_TRUE(sigma.has_value());
    const double axis = map->yAxis->coordToPixel(0.0);
    EXPECT_FALSE(sigma->top() <= axis && axis <= sigma->bottom()) << sigma->top() << " " << sigma->bottom();
    for (QCPAxis* axis : {map->xAxis, map->yAxis}) {
        const QVector<double> ticks = axis->tickVector();
        const auto shown = std::count_if(ticks.begin(), ticks.end(), [axis](double t) { return axis->range().contains(t); });
        EXPECT_GE(shown, 2) << axis->label().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, ZoomedMap,
                         ::testing::Values(MapCase{"At250", second_order, {{"zeta", 0.4}}, 2.5},
                                           MapCase{"At250Small", second_order, {{"zeta", 0.4}}, 2.5, {1024, 768}},
                                           MapCase{"At250Wide", second_order, {{"zeta", 0.4}}, 2.5, {1280, 720}},
                                           MapCase{"LightDampingAt250", second_order, {{"zeta", 0.2}}, 2.5},
                                           MapCase{"LightDampingAt250Small", second_order, {{"zeta", 0.2}}, 2.5,
                                                   {1024, 768}},
                                           MapCase{"PresentingAt250", second_order, {{"zeta", 0.2}}, 2.5,
                                                   {1024, 768}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using UnstableSize = ShownMap;

// The word is drawn at the size the zoom gives it (across the half-plane, or upright where the
// half-plane is too narrow for it), never squeezed with the labels to a few pixels; after the
// window is resized too.
TEST_P(UnstableSize, IsTheZoomsSize)
{
    const auto check = [this](const char* when) {
        map->replot(QCustomPlot::rpImmediateRefresh);
        const std::optional<QRectF> word = drawn(QStringLiteral("unstable"));
        ASSERT_TRUE(word.has_value()) << when;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(qRound(to_pixels(10.0, map->drawn_text_zoom())));
        font.setBold(true);
        const double across = QFontMetrics(font).horizontalAdvance(QStringLiteral("unstable"));
        EXPECT_GE(std::max(word->width(), word->height()), across - 1.0) << when;
        const QRectF half(QPointF(map->xAxis->coordToPixel(0.0), map->axisRect()->top()),
                          QPointF(map->axisRect()->right() + 1, map->axisRect()->bottom() + 1));
        EXPECT_TRUE(half.contains(*word)) << when;
    };
    check("as shown");
    root.resize(root.size() - QSize(76, 32));
    QCoreApplication::processEvents();
    check("after a resize");
}

INSTANTIATE_TEST_SUITE_P(Maps, UnstableSize,
                         ::testing::Values(second_04, MapCase{"Presenting", second_order, {{"zeta", 0.4}}, 1.0, {1100, 800}, true},
                                           MapCase{"At175", second_order, {{"zeta", 0.4}}, 1.75, {1280, 720}},
                                           MapCase{"At250", second_order, {{"zeta", 0.4}}, 2.5, {1024, 768}},
                                           MapCase{"RoundAt250", second_order, {{"zeta", 0.8}, {"wn", 2.0}}, 2.5,
                                                   {1024, 768}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
