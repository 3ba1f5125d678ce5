// SPDX-License-Identifier: GPL-3.0-or-later
// The window at odd sizes, from a tiny one to a 4K screen, draws every mode without a
// crash and without a single Qt warning.
#include "app_fixture.h"
#include "canvas_probe.h"
#include "plot/plot_canvas.h"
#include "scene_checks.h"
#include "window/double_slider.h"
#include "lesson/mode_catalogue.h"
#include "lesson/redraw_cycle.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

/// Collects every warning Qt reports while it is alive.
class QtWarnings {
public:
    QtWarnings()
    {
        messages().clear();
        previous = qInstallMessageHandler(&QtWarnings::handle);
    }
    ~QtWarnings()
    {
        qInstallMessageHandler(previous);
        messages().clear();
    }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    [[nodiscard]] static QStringList& messages()
    {
        static QStringList collected;
        return collected;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // The offscreen platform the tests run on says this of every shown window.
        if (message == QStringLiteral("This plugin does not support propagateSizeHints()")) return;
        if (type != QtDebugMsg && type != QtInfoMsg) messages() << message;
    }
    QtMessageHandler previous;
};

class WindowSize : public AppFixture, public ::testing::WithParamInterface<QSize> {};

TEST_P(WindowSize, EveryModeRendersWithoutAWarning)
{
    const QtWarnings warnings;
    root.resize(GetParam());
    root.show();
    QApplication::processEvents();
    for (const Mode& mode : mode_catalogue()) {
        SCOPED_TRACE(mode.name.toStdString());
        choose_mode(mode.name);
        for (const auto& [key, slider] : app->slider_registry()) {
            app->set_slider_value(key, slider->maximum_value());
        }
        QApplication::processEvents();
        EXPECT_FALSE(app->plot_canvas()->size().isEmpty());
        const QImage image = grab_canvas(*app->plot_canvas());
        EXPECT_FALSE(image.isNull());
        EXPECT_EQ(non_finite_values(app->last_scene()), "");
    }
    root.resize(GetParam() / 2);
    QApplication::processEvents();
    EXPECT_FALSE(grab_canvas(*app->plot_canvas()).isNull());
    EXPECT_EQ(QtWarnings::messages().join('\n').toStdString(), "");
}

/// The canvas on its own has no minimum size: squeezed to a pixel, it still renders.
TEST(TinyCanvas, RendersEveryModeWithoutAWarning)
{
    const QtWarnings warnings;
    for (const QSize size : {QSize(1, 1), QSize(40, 30)}) {
        PlotCanvas canvas;
        canvas.resize(size);
        canvas.show();
        QApplication::processEvents();
        for (const Mode& mode : mode_catalogue()) {
            SliderValues values;
            for (const SliderDefinition& slider : all_sliders(mode)) values[slider.key] = slider.initial;
            canvas.render(compose_plot(mode.name, values)->scene);
            (void)canvas.grab();
        }
    }
    EXPECT_EQ(QtWarnings::messages().join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSize,
                         ::testing::Values(QSize(300, 200), QSize(3840, 2160), QSize(2560, 240)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace quorvane::testing
