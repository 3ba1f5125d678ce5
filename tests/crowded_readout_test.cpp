// SPDX-License-Identifier: GPL-3.0-or-later
// Classroom views crowded by pins, characteristics, the pole map and the zoom: the data
// cursor's readout never covers the title, a badge, the legend or another text, nor the tick
// labels beside and below the plot box, and stays readable; the marks' labels keep off the
// pinned curves, and the texts at data anchors do not grow onto the curves.
#include "app_fixture.h"
#include "models/response_models.h"
#include "plot/cursor_overlay.h"
#include "plot/plot_canvas.h"
#include "plot/point_size.h"
#include "lesson/mode_catalogue.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct CrowdedView {
    const char* name;
    QString mode;
    SliderValues values;
    std::vector<double> pinned_zetas;
    double zoom = 1.0;
    QSize window{1100, 800};
    bool presentation = false;
    bool pole_map = true;
};

void PrintTo(const CrowdedView& c, std::ostream* out)
{
    *out << c.name;
}

// The damping badge with three pins and the characteristics, the pole map narrowing the plot;
// the failure badge in resonance, likewise narrowed and zoomed.
const std::vector<CrowdedView> crowded_views{
    // Without the map every corner at 100 % holds a text or the legend: the readout goes
    // where it covers none, not over the settling time's caption.
    {"ThreePinsWithoutTheMap", second_order, {{"zeta", 0.4}}, {0.1, 0.7, 1.6}, 1.0, {1100, 800}, false, false},
    {"ThreePinsBesideTheMap", second_order, {{"zeta", 0.4}}, {0.1, 0.7, 1.6}},
    {"ThreePinsBesideTheMapAt250", second_order, {{"zeta", 0.4}}, {0.1, 0.7, 1.6}, 2.5, {1024, 768}},
    {"ThreePinsPresentingAt250", second_order, {{"zeta", 0.4}}, {0.1, 0.7, 1.6}, 2.5, {1024, 768}, true},
    {"ThreePinsBesideTheMapSmall", second_order, {{"zeta", 0.4}}, {0.1, 0.7, 1.6}, 1.0, {900, 650}},
    {"ResonanceFailureBesideTheMap", resonance, {{"zeta", 0.05}}, {}, 1.0, {1000, 700}},
    {"ResonanceFailureBesideTheMapAt150", resonance, {{"zeta", 0.05}}, {}, 1.5},
    {"ResonanceFailureBesideTheMapAt250", resonance, {{"zeta", 0.05}}, {}, 2.5, {1024, 768}},
};

struct CrowdedReadout : AppFixture, ::testing::WithParamInterface<CrowdedView> {
    PlotCanvas* canvas = nullptr;

    void SetUp() override
    {
        const CrowdedView& c = GetParam();
        root.resize(c.window);
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        canvas = app->plot_canvas();
        choose_mode(c.mode);
        pin_zetas(c.pinned_zetas);
        app->set_slider_values(c.values);
        show_lesson_views(c.pole_map, c.presentation, c.zoom);
    }

    [[nodiscard]] QRectF box() const { return QRectF(canvas->axisRect()->rect()); }
    [[nodiscard]] const std::vector<LabelPlacer::Drawn>& texts() const { return canvas->text_placement().drawn(); }
};

// At both ends of the curve, in its middle and under the badge, the readout covers no text
// and no part of the legend, and keeps to the box's columns above its bottom edge: the tick
// labels and the captions stay readable.
TEST_P(CrowdedReadout, CoversNoTextNoLegendAndNoTickLabels)
{
    const Eigen::ArrayXd& x = app->last_curve().x;
    const double first = x[0];
    const double last = x[x.size() - 1];
    for (const double at : {first, 0.5 * (first + last), last, first + 0.9 * (last - first)}) {
        canvas->show_cursor_at(at);
        const QRectF readout = canvas->data_cursor().geometry().readout;
        const QRectF box = this->box();
        EXPECT_GE(readout.left(), box.left()) << at;
        EXPECT_LE(readout.right(), box.right()) << at;
        EXPECT_LE(readout.bottom(), box.bottom()) << at;
        EXPECT_GE(readout.top(), 0.0) << at;
        if (canvas->legend->visible()) {
            EXPECT_FALSE(readout.intersects(QRectF(canvas->legend->outerRect()))) << at;
        }
        for (const LabelPlacer::Drawn& text : texts()) {
            EXPECT_FALSE(readout.intersects(text.extent)) << text.text.toStdString() << " at " << at;
        }
    }
}

// Shrunk to fit, it stays at three quarters of its 100 % size or more, and says all it said:
// the live curve and every pin, as screen readers hear it.
TEST_P(CrowdedReadout, StaysReadableAndSaysEverything)
{
    const Eigen::ArrayXd& x = app->last_curve().x;
    canvas->show_cursor_at(x[x.size() / 2]);
    const int at_100 = int(std::lround(to_pixels(10.0)));
    EXPECT_GE(canvas->data_cursor().readout_font_pixels(), int(std::lround(0.75 * at_100)));
    const QStringList lines = canvas->data_cursor().readout_text();
    EXPECT_EQ(lines.size(), 3 + qsizetype(GetParam().pinned_zetas.size()));
    EXPECT_EQ(canvas->accessibleDescription(), lines.join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Views, CrowdedReadout, ::testing::ValuesIn(crowded_views),
                         [](const auto& info) { return std::string(info.param.name); });

// The pixels along every curve drawn, the pinned ones included.
std::vector<QPointF> curve_pixels(const PlotCanvas& canvas, const Eigen::ArrayXd& t, const std::vector<Eigen::ArrayXd>& ys)
{
    std::vector<QPointF> pixels;
    for (const Eigen::ArrayXd& y : ys) {
        for (Eigen::Index i = 0; i < t.size(); ++i) {
            pixels.emplace_back(canvas.xAxis->coordToPixel(t[i]), canvas.yAxis->coordToPixel(y[i]));
        }
    }
    return pixels;
}

using CrowdedLabels = CrowdedReadout;

// The marks' labels ("ts 5 %" and the others) keep off the live and the pinned curves; the
// settling time's caption, drawn beside its line, covers no more of the rising curves zoomed
// in than at 100 %.
TEST_P(CrowdedLabels, KeepOffEveryCurve)
{
    const CrowdedView& c = GetParam();
    const auto covered = [&] {
        const Eigen::ArrayXd& t = app->last_curve().x;
        std::vector<Eigen::ArrayXd> ys{app->last_curve().y};
        for (double zeta : c.pinned_zetas) {
            ys.push_back(step_response_2nd(t, 1.0, 3.0, zeta));
        }
        const QRectF box = this->box();
        std::map<std::string, int> points;
        for (const LabelPlacer::Drawn& text : texts()) {
            if (text.added || text.text.contains(QStringLiteral("Settling"))) {
                int& count = points[text.added ? text.text.toStdString() : "settling caption"];
                for (const QPointF& p : curve_pixels(*canvas, t, ys)) {
                    count += box.contains(p) && text.extent.contains(p) ? 1 : 0;
                }
            }
        }
        return points;
    };
    const std::map<std::string, int> zoomed = covered();
    ASSERT_TRUE(zoomed.contains("settling caption"));
    for (const auto& [text, points] : zoomed) {
        if (text != "settling caption") {
            EXPECT_EQ(points, 0) << text;
        }
    }
    app->view_actions()->set_zoom(1.0);
    QCoreApplication::processEvents();
    EXPECT_LE(zoomed.at("settling caption"), covered().at("settling caption"));
}

INSTANTIATE_TEST_SUITE_P(Views, CrowdedLabels,
                         ::testing::Values(crowded_views[0], crowded_views[1], crowded_views[2]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
