// SPDX-License-Identifier: GPL-3.0-or-later
// A long class session, replayed from a fixed seed: thousands of slider movements and
// hundreds of mode changes leave exactly the widgets and plot objects the current mode
// needs, and end on the plot a fresh window shows for the same values.
#include "app_fixture.h"
#include "plot/plot_canvas.h"
#include "scene_checks.h"
#include "window/double_slider.h"
#include "lesson/mode_catalogue.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <map>
#include <random>

namespace quorvane::testing {
namespace {

constexpr int session_steps = 2000;
constexpr int mode_change_percent = 12;
constexpr int warm_up_mode_changes = 8;

/// Object counts that must not grow: those of the panel, and those of the whole window
/// and of the canvas less what the current scene puts on the canvas.
struct Census {
    qsizetype panel_widgets = 0;
    qsizetype panel_sliders = 0;
    qsizetype window_objects_besides_scene = 0;
    bool operator==(const Census&) const = default;
};

/// What the scene puts on the canvas: one graph per trace, segment and labelled marker
/// (its legend entry), one item per marker and text, one legend row per label.
struct SceneObjects {
    int graphs = 0;
    int items = 0;
    int legend_rows = 0;
};

SceneObjects objects_for(const PlotScene& scene)
{
    SceneObjects objects;
    for (const Element& element : scene.elements) {
        if (const auto* marker = std::get_if<PointMarker>(&element)) {
            ++objects.items;
            if (!marker->label.isEmpty()) ++objects.graphs;
        } else if (std::holds_alternative<Text>(element)) {
            ++objects.items;
        } else {
            ++objects.graphs;
        }
    }
    objects.legend_rows = int(legend_labels(scene).size());
    return objects;
}

class LongSession : public AppFixture {
protected:
    Census census()
    {
        // Widgets deleted later would otherwise count until the event loop runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const SceneObjects on_canvas = objects_for(app->last_scene());
        return {app->panel()->findChildren<QWidget*>().size(), app->panel()->findChildren<DoubleSlider*>().size(),
                root.findChildren<QObject*>().size() - on_canvas.graphs - on_canvas.items - on_canvas.legend_rows};
    }

    /// Graphs and items the canvas holds besides those of the scene (its title, say).
    SceneObjects canvas_own_objects()
    {
        const SceneObjects scene = objects_for(app->last_scene());
        const PlotCanvas* canvas = app->plot_canvas();
        return {canvas->graphCount() - scene.graphs, canvas->itemCount() - scene.items,
                canvas->legend->itemCount() - scene.legend_rows};
    }

    void expect_canvas_holds_exactly_the_scene()
    {
        const SceneObjects own = canvas_own_objects();
        EXPECT_EQ(own.graphs, start_own.graphs);
        EXPECT_EQ(own.items, start_own.items);
        EXPECT_EQ(own.legend_rows, start_own.legend_rows);
        EXPECT_EQ(app->plot_canvas()->plottableCount(), app->plot_canvas()->graphCount());
    }

    const SceneObjects start_own = canvas_own_objects();

    std::mt19937 rng{20240611};

    /// A uniform choice in [0, n).
    int pick(int n) { return int(rng() % unsigned(n)); }
    /// A uniform real in [low, high].
    double between(double low, double high) { return low + (high - low) * (double(rng()) / double(rng.max())); }

    void move_some_slider()
    {
        auto it = app->slider_registry().begin();
        std::advance(it, pick(int(app->slider_registry().size())));
        const auto [key, slider] = *it;
        const double low = slider->minimum_value();
        const double high = slider->maximum_value();
        const int before = app->redraw_count();
        switch (pick(10)) {
        case 0: app->set_slider_value(key, low); break;
        case 1: app->set_slider_value(key, high); break;
        case 2: app->set_slider_value(key, between(high, 2.0 * high)); break;   // beyond the end: clamped
        case 3: app->set_slider_value(key, between(-high, low)); break;         // below the start: clamped
        case 4: case 5: {
            // A drag: only a new thumb position redraws.
            const int position = pick(DoubleSlider::positions + 1);
            const bool moves = position != slider->QSlider::value();
            slider->setValue(position);
            ASSERT_EQ(app->redraw_count(), before + int(moves)) << key.toStdString();
            ASSERT_GE(app->slider_value(key), low);
            ASSERT_LE(app->slider_value(key), high);
            return;
        }
        default: app->set_slider_value(key, between(low, high)); break;
        }
        ASSERT_EQ(app->redraw_count(), before + 1) << key.toStdString();
        ASSERT_GE(app->slider_value(key), low);
        ASSERT_LE(app->slider_value(key), high);
    }
};

TEST_F(LongSession, LeavesNothingBehindAndEndsOnTheFreshWindowsPlot)
{
    const std::vector<Mode>& modes = mode_catalogue();
    std::map<QString, Census> settled;  // per mode, taken at its first visit after the warm-up
    int mode_changes = 0;
    for (int step = 0; step < session_steps; ++step) {
        if (pick(100) < mode_change_percent) {
            choose_mode(modes[size_t(pick(int(modes.size())))].name);
            ++mode_changes;
            const Census now = census();
            ASSERT_EQ(now.panel_sliders, qsizetype(all_sliders(*find_mode(app->current_mode())).size()));
            ASSERT_EQ(app->slider_registry().size(), size_t(now.panel_sliders));
            if (mode_changes > warm_up_mode_changes) {
                const auto [baseline, first_visit] = settled.try_emplace(app->current_mode(), now);
                ASSERT_EQ(now, baseline->second) << "mode change " << mode_changes << " to "
                                                 << app->current_mode().toStdString();
            }
        } else {
            ASSERT_NO_FATAL_FAILURE(move_some_slider()) << "step " << step;
        }
        ASSERT_NO_FATAL_FAILURE(expect_canvas_holds_exactly_the_scene()) << "step " << step;
        if (const std::string faults = non_finite_values(app->last_scene()); !faults.empty()) {
            FAIL() << "step " << step << ": " << faults;
        }
    }
    EXPECT_GE(mode_changes, 200);
    EXPECT_EQ(settled.size(), modes.size());
    if (const auto it = settled.find(app->current_mode()); it != settled.end()) {
        EXPECT_EQ(census(), it->second);
    }

    QMainWindow fresh_root;
    UniversalSystemApp fresh(&fresh_root);
    const int index = fresh.mode_selector()->findText(app->current_mode());
    fresh.mode_selector()->setCurrentIndex(index);
    emit fresh.mode_selector()->activated(index);
    for (const auto& [key, slider] : app->slider_registry()) {
        fresh.set_slider_value(key, slider->value());
    }
    EXPECT_TRUE(fresh.last_scene() == app->last_scene());
    EXPECT_EQ(fresh.info_text(), app->info_text());
    EXPECT_EQ(fresh.plot_canvas()->graphCount(), app->plot_canvas()->graphCount());
    EXPECT_EQ(fresh.plot_canvas()->itemCount(), app->plot_canvas()->itemCount());
}

}  // namespace
}  // namespace quorvane::testing
