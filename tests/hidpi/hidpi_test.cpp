// SPDX-License-Identifier: GPL-3.0-or-later
// The window at scale factor 2: the plot must be drawn at device-pixel resolution, not
// drawn at logical resolution and then enlarged.
#include "../app_fixture.h"
#include "../canvas_probe.h"
#include "plot/point_size.h"
#include "lesson/mode_catalogue.h"
#include "plot/plot_canvas.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace quorvane::testing {
namespace {

constexpr double scale = 2.0;

/// How much of a device pixel the blue curve covers, from 0 to 1, over white or grey.
double blue_coverage(const QImage& image, int x, int y)
{
    const QColor p = image.pixelColor(x, y);
    return std::clamp((p.blue() - std::max(p.red(), p.green())) / 255.0, 0.0, 1.0);
}

/// Device-pixel coverage of the blue curve down one column, around row `centre_y`.
std::vector<double> coverage_column(const QImage& image, int x, int centre_y, int half_height)
{
    std::vector<double> column;
    for (int y = centre_y - half_height; y <= centre_y + half_height; ++y) {
        column.push_back(blue_coverage(image, x, y));
    }
    return column;
}

bool full(double coverage) { return coverage >= 0.98; }

/// Partly covered pixels next to the fully covered run, on the side before and after it;
/// the column must hold a fully covered pixel.
std::pair<int, int> edge_widths(const std::vector<double>& column)
{
    const auto partial = [](double c) { return c > 0.02 && !full(c); };
    const auto first_full = std::find_if(column.begin(), column.end(), full);
    const auto last_full = std::find_if(column.rbegin(), column.rend(), full);
    int before = 0;
    for (auto it = std::make_reverse_iterator(first_full); it != column.rend() && partial(*it); ++it) ++before;
    int after = 0;
    for (auto it = last_full.base(); it != column.end() && partial(*it); ++it) ++after;
    return {before, after};
}

struct HiDpiWindow : AppFixture {
    void SetUp() override
    {
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        choose_mode(second_order);
    }

    /// The output curve's stroke width in points.
    double output_width() const
    {
        for (const Trace& trace : elements_of<Trace>(app->last_scene())) {
            if (trace.label == QStringLiteral("Output y(t)")) return trace.width;
        }
        return 0.0;
    }
};

TEST_F(HiDpiWindow, GrabsCarryTheScreensPixelRatio)
{
    PlotCanvas& canvas = *app->plot_canvas();
    EXPECT_EQ(canvas.devicePixelRatioF(), scale);
    EXPECT_EQ(canvas.bufferDevicePixelRatio(), scale);
    const QPixmap grab = canvas.grab();
    EXPECT_EQ(grab.devicePixelRatio(), scale);
    EXPECT_EQ(grab.size(), canvas.size() * scale);
    EXPECT_EQ(root.grab().size(), root.size() * scale);
}

// At the overshoot peak (K = 1, ωn = 3, ζ = 0.4) the output curve runs level, clear of
// every other element, so a device-pixel column through it crosses one stroke. Drawn at
// device resolution, the stroke is twice its logical width and each edge blurs into
// at most one device pixel; drawn at logical resolution and enlarged, edges come in pairs.
TEST_F(HiDpiWindow, CurveIsStrokedAtDevicePixelResolution)
{
    PlotCanvas& canvas = *app->plot_canvas();
    const double zeta = 0.4;
    const double damped = std::sqrt(1 - zeta * zeta);
    const double t_peak = M_PI / (3.0 * damped);
    const double y_peak = 1.0 + std::exp(-zeta * M_PI / damped);
    const QImage image = grab_canvas(canvas);
    const QPoint peak = (pixel_of(canvas, t_peak, y_peak) * scale).toPoint();

    const std::vector<double> at_peak = coverage_column(image, peak.x(), peak.y(), 20);
    const double thickness = std::accumulate(at_peak.begin(), at_peak.end(), 0.0);
    EXPECT_NEAR(thickness, scale * to_pixels(output_width()), 0.6);

    for (int x = peak.x() - 2; x <= peak.x() + 2; ++x) {
        const std::vector<double> column = coverage_column(image, x, peak.y(), 20);
        ASSERT_TRUE(std::any_of(column.begin(), column.end(), full)) << "column " << x;
        const auto [before, after] = edge_widths(column);
        EXPECT_LE(before, 1) << "column " << x;
        EXPECT_LE(after, 1) << "column " << x;
    }
}

/// Pixels in which some channel differs by more than a quarter of its range.
qsizetype pixels_far_apart(const QImage& a, const QImage& b)
{
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            count += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                               std::abs(qBlue(p) - qBlue(q))}) > 64;
        }
    }
    return count;
}

// The frame and the tick marks are hairlines: on this screen a logical pixel wide and black,
// as in a figure saved at twice the size, not one device pixel of grey. (Where a curve runs
// along the box's edge the figure lets it show a device pixel past the frame; the screen
// does not, so a few pixels may differ.)
TEST_F(HiDpiWindow, ScreenMatchesAFigureSavedAtItsScale)
{
    for (const QString& mode : {zero_order, first_order, second_order, resonance}) {
        choose_mode(mode);
        PlotCanvas& canvas = *app->plot_canvas();
        const QImage screen = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage figure =
            canvas.toPixmap(canvas.width(), canvas.height(), scale).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(screen.size(), figure.size()) << mode.toStdString();
        EXPECT_LT(pixels_far_apart(screen, figure) * 1000, screen.width() * screen.height()) << mode.toStdString();
    }
}

}  // namespace
}  // namespace quorvane::testing

int main(int argc, char** argv)
{
    // Must be in place before the application object exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
