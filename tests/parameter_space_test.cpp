// SPDX-License-Identifier: GPL-3.0-or-later
// The whole slider space: every mode with every slider at its minimum, its initial value
// and its maximum (and the damping classes' boundaries) draws a complete, finite plot.
#include "app_fixture.h"
#include "plot/plot_canvas.h"
#include "scene_checks.h"
#include "lesson/mode_catalogue.h"
#include "lesson/redraw_cycle.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>

namespace quorvane::testing {
namespace {

/// The values tried for one slider: its ends, its initial value and, for the damping
/// ratio, the boundaries where the badge or the resonance peak changes.
std::vector<double> values_to_try(const QString& mode, const SliderDefinition& slider)
{
    std::vector<double> values{slider.minimum, slider.initial, slider.maximum};
    if (slider.key == QStringLiteral("zeta")) {
        if (mode == second_order) values.insert(values.end(), {0.65, 0.85, 1.0});
        if (mode == resonance) values.push_back(0.707);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

/// Every combination of the values to try, one slider after another.
std::vector<SliderValues> slider_space(const QString& mode)
{
    std::vector<SliderValues> space{{}};
    for (const SliderDefinition& slider : all_sliders(*find_mode(mode))) {
        std::vector<SliderValues> grown;
        for (const SliderValues& partial : space) {
            for (const double value : values_to_try(mode, slider)) {
                SliderValues next = partial;
                next[slider.key] = value;
                grown.push_back(std::move(next));
            }
        }
        space = std::move(grown);
    }
    return space;
}

std::string describe(const SliderValues& values)
{
    std::string text;
    for (const auto& [key, value] : values) {
        text += key.toStdString() + "=" + std::to_string(value) + " ";
    }
    return text;
}

/// What must hold for the plot of any reachable slider values; empty when all does.
std::string faults_of(const Redraw& redraw)
{
    std::string faults = non_finite_values(redraw.scene);
    if (spells_non_finite(redraw.info)) faults += "info: " + redraw.info.toStdString() + "\n";
    if (spells_non_finite(scene_texts(redraw.scene))) faults += "texts: " + scene_texts(redraw.scene).toStdString() + "\n";
    if (!(redraw.scene.x_min < redraw.scene.x_max && redraw.scene.y_min < redraw.scene.y_max)) {
        faults += "empty axis range\n";
    }
    if (redraw.scene.elements.empty() || redraw.scene.title.isEmpty() || redraw.info.isEmpty()) {
        faults += "incomplete plot\n";
    }
    return faults;
}

class SliderSpace : public ::testing::TestWithParam<QString> {};

TEST_P(SliderSpace, EveryCombinationDrawsACompleteFinitePlot)
{
    const QString& mode = GetParam();
    const std::vector<SliderValues> space = slider_space(mode);
    ASSERT_GE(space.size(), 27u);
    for (const SliderValues& values : space) {
        const std::optional<Redraw> redraw = compose_plot(mode, values);
        ASSERT_TRUE(redraw.has_value()) << describe(values);
        const std::string faults = faults_of(*redraw);
        ASSERT_TRUE(faults.empty()) << describe(values) << "\n" << faults;
    }
}

TEST_P(SliderSpace, AnyMissingSliderStopsTheRedrawBeforeItDrawsAnything)
{
    const QString& mode = GetParam();
    const SliderValues complete = slider_space(mode).front();
    for (const auto& [key, value] : complete) {
        SliderValues partial = complete;
        partial.erase(key);
        EXPECT_FALSE(compose_plot(mode, partial).has_value()) << key.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SliderSpace, ::testing::Values(zero_order, first_order, second_order, resonance),
                         [](const auto& info) { return info.param.left(info.param.indexOf(' ')).toStdString(); });

/// A few corners of the space through the real window: every slider at its minimum, at
/// its maximum, at its initial value, then the damping boundaries.
class WindowCorners : public AppFixture, public ::testing::WithParamInterface<QString> {};

TEST_P(WindowCorners, EverySetRedrawsAndTheWindowShowsWhatTheValuesGive)
{
    const QString& mode = GetParam();
    choose_mode(mode);
    std::vector<SliderValues> corners(3);
    for (const SliderDefinition& slider : all_sliders(*find_mode(mode))) {
        corners[0][slider.key] = slider.minimum;
        corners[1][slider.key] = slider.maximum;
        corners[2][slider.key] = slider.initial;
        if (slider.key == QStringLiteral("zeta")) {
            for (const double zeta : values_to_try(mode, slider)) {
                corners.push_back({{slider.key, zeta}});
            }
        }
    }

    for (const SliderValues& corner : corners) {
        for (const auto& [key, value] : corner) {
            const int before = app->redraw_count();
            app->set_slider_value(key, value);
            ASSERT_EQ(app->redraw_count(), before + 1) << key.toStdString() << "=" << value;
            ASSERT_EQ(non_finite_values(app->last_scene()), "") << key.toStdString() << "=" << value;
        }
        SliderValues shown;
        for (const auto& [key, slider] : app->slider_registry()) shown[key] = app->slider_value(key);
        const std::optional<Redraw> expected = compose_plot(mode, shown);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(faults_of(*expected), "") << describe(shown);
        EXPECT_TRUE(app->last_scene() == expected->scene) << describe(shown);
        EXPECT_EQ(app->info_text(), expected->info);
        EXPECT_EQ(app->info_label()->text(), expected->info);
        EXPECT_EQ(app->plot_canvas()->xAxis->range().upper, expected->scene.x_max);
        EXPECT_EQ(app->plot_canvas()->yAxis->range().upper, expected->scene.y_max);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowCorners, ::testing::Values(zero_order, first_order, second_order, resonance),
                         [](const auto& info) { return info.param.left(info.param.indexOf(' ')).toStdString(); });

}  // namespace
}  // namespace quorvane::testing
