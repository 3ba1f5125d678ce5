// SPDX-License-Identifier: GPL-3.0-or-later
// A main window with the application built on it, and helpers to read its scene.
#pragma once

#include "plot/plot_scene.h"
#include "window/universal_system_app.h"
#include "window/view_actions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvane::testing {

struct AppFixture : ::testing::Test {
    QMainWindow root;
    std::unique_ptr<UniversalSystemApp> app = std::make_unique<UniversalSystemApp>(&root);

    /// Chooses a mode as the user would, through the selector.
    void choose_mode(const QString& mode)
    {
        QComboBox* menu = app->mode_selector();
        const int index = menu->findText(mode);
        ASSERT_GE(index, 0) << mode.toStdString();
        menu->setCurrentIndex(index);
        emit menu->activated(index);
    }

    /// Pins the curve at each of `zetas` in turn, as a teacher builds a comparison; ζ is left
    /// at the last.
    void pin_zetas(const std::vector<double>& zetas)
    {
        for (const double zeta : zetas) {
            app->set_slider_value("zeta", zeta);
            app->pin_current_curve();
        }
    }

    /// Shows the characteristics, and the pole map, presentation mode and the zoom as given,
    /// as a lesson on a projector does; returns once the window has taken them.
    void show_lesson_views(bool pole_map, bool presentation, double zoom)
    {
        app->set_characteristics_shown(true);
        app->set_pole_map_shown(pole_map);
        if (presentation) {
            app->view_actions()->set_presentation(true);
        }
        app->view_actions()->set_zoom(zoom);
        QCoreApplication::processEvents();
    }

    /// Shows the window at `size`; whether it was exposed.
    [[nodiscard]] bool shown_at(QSize size)
    {
        root.resize(size);
        root.show();
        return QTest::qWaitForWindowExposed(&root);
    }
};

/// Every element of type E in the last scene, in draw order.
template <typename E>
std::vector<E> elements_of(const PlotScene& scene)
{
    std::vector<E> found;
    for (const Element& element : scene.elements) {
        if (const E* e = std::get_if<E>(&element)) {
            found.push_back(*e);
        }
    }
    return found;
}

/// Legend labels in draw order.
inline QStringList legend_labels(const PlotScene& scene)
{
    QStringList labels;
    for (const Element& element : scene.elements) {
        std::visit(
            [&](const auto& e) {
                if constexpr (requires { e.label; }) {
                    if (!e.label.isEmpty()) labels << e.label;
                }
            },
            element);
    }
    return labels;
}

}  // namespace quorvane::testing
