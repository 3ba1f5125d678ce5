// SPDX-License-Identifier: GPL-3.0-or-later
// A main window with the application built on it, and helpers to read its scene.
#pragma once

#include "plot/plot_scene.h"
#include "window/universal_system_app.h"

#include <QComboBox>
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
