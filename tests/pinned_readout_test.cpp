// SPDX-License-Identifier: GPL-3.0-or-later
// The data cursor's readout with pins, zoomed or not: it keeps a readable size by saying the
// pins briefly or breaking their lines before it shrinks, covers no text where it can help it,
// and hides whatever text it does cover under an opaque fill.
#include "app_fixture.h"
#include "canvas_probe.h"
#include "lesson/brief_labels.h"
#include "lesson/cursor_readout.h"
#include "lesson/mode_catalogue.h"
#include "plot/cursor_overlay.h"
#include "plot/plot_canvas.h"
#include "plot/point_size.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

// The pins' labels in brief keep what tells them apart, and say something even alone.
TEST(BriefLabels, KeepOnlyThePartsThatDiffer)
{
    struct Case {
        const char* name;
        std::vector<QString> labels;
        std::vector<QString> brief;
    };
    const std::vector<Case> cases{
        {"Damping", {"ζ=0.10, ωn=3.0, K=1.00", "ζ=0.70, ωn=3.0, K=1.00"}, {"ζ=0.10", "ζ=0.70"}},
        {"DampingAndGain", {"ζ=0.10, ωn=3.0, K=1.00", "ζ=0.70, ωn=3.0, K=2.00"}, {"ζ=0.10, K=1.00", "ζ=0.70, K=2.00"}},
        {"Alone", {"τ=0.50s, K=1.00"}, {"τ=0.50s"}},
        {"UnlikeLabels", {"K=1.00", "τ=0.50s, K=1.00"}, {"K=1.00", "τ=0.50s, K=1.00"}},
        {"None", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(brief_labels(c.labels), c.brief) << c.name;
    }
    // The readout's line for a pin says it in brief beside the whole.
    const std::vector<ReadoutLine> lines = cursor_readout(
        second_order, {{"K", 1.0}, {"wn", 3.0}, {"zeta", 0.4}}, 1.0, 0.5,
        {{QStringLiteral("ζ=0.10, ωn=3.0, K=1.00"), Qt::red, 0.25, QStringLiteral("ζ=0.10")}});
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[3].text, QStringLiteral("ζ=0.10, ωn=3.0, K=1.00: y = 0.2500"));
    EXPECT_EQ(lines[3].brief, QStringLiteral("ζ=0.10: y = 0.2500"));
}

struct PinnedView {
    const char* name;
    QString mode;
    std::vector<double> pinned_zetas;
    double zoom;
    QSize window;
    bool presentation = false;
    // The readout's font at least this share of the zoomed font.
    double kept_share = 0.0;
};

void PrintTo(const PinnedView& v, std::ostream* out)
{
    *out << v.name;
}

struct PinnedReadout : AppFixture, ::testing::WithParamInterface<PinnedView> {
    PlotCanvas* canvas = nullptr;

    void SetUp() override
    {
        const PinnedView& v = GetParam();
        ASSERT_TRUE(shown_at(v.window));
        canvas = app->plot_canvas();
        choose_mode(v.mode);
        for (double zeta : v.pinned_zetas) {
            app->set_slider_value("zeta", zeta);
            app->pin_current_curve();
        }
        app->set_slider_value("zeta", 0.4);
        app->set_characteristics_shown(true);
        if (v.presentation) {
            app->view_actions()->set_presentation(true);
        }
        app->view_actions()->set_zoom(v.zoom);
        QCoreApplication::processEvents();
    }
};

// At both ends of the curve, in its middle and near its end, the readout covers no text, no
// legend and not the ring, inside the plot box, and is drawn larger than at 100 % when zoomed
// (as large when not): its pins said briefly or broken rather than shrunk. It still says
// every pin in full to screen readers.
TEST_P(PinnedReadout, KeepsItsSizeAndCoversNothing)
{
    const PinnedView& v = GetParam();
    const Eigen::ArrayXd& x = app->last_curve().x;
    const double first = x[0];
    const double last = x[x.size() - 1];
    const int at_100 = int(std::lround(to_pixels(10.0)));
    for (const double at : {first, 0.5 * (first + last), last, first + 0.9 * (last - first)}) {
        canvas->show_cursor_at(at);
        const CursorOverlay& cursor = canvas->data_cursor();
        EXPECT_GE(cursor.readout_font_pixels(), int(std::lround(v.kept_share * at_100))) << at;
        const CursorGeometry geometry = cursor.geometry();
        const QRectF& readout = geometry.readout;
        const QRectF box(canvas->axisRect()->rect());
        EXPECT_GE(readout.left(), box.left()) << at;
        EXPECT_LE(readout.right(), box.right()) << at;
        EXPECT_LE(readout.bottom(), box.bottom()) << at;
        EXPECT_FALSE(readout.intersects(QRectF(canvas->legend->outerRect()))) << at;
        if (geometry.ring_shown) {
            EXPECT_FALSE(readout.contains(geometry.ring_centre)) << at;
        }
        for (const LabelPlacer::Drawn& text : canvas->text_placement().drawn()) {
            EXPECT_FALSE(readout.intersects(text.extent)) << text.text.toStdString() << " at " << at;
        }
        const QStringList lines = cursor.readout_text();
        ASSERT_EQ(lines.size(), 3 + qsizetype(v.pinned_zetas.size())) << at;
        EXPECT_TRUE(lines.back().startsWith(app->pinned_curves().back().label)) << lines.back().toStdString();
        EXPECT_EQ(canvas->accessibleDescription(), lines.join('\n'));
    }
}

const std::vector<double> three_pins{0.1, 0.7, 1.6};
const std::vector<double> five_pins{0.1, 0.2, 0.4, 0.7, 1.0};

INSTANTIATE_TEST_SUITE_P(
    Views, PinnedReadout,
    ::testing::Values(PinnedView{"SecondAt100ThreePins", second_order, three_pins, 1.0, {1024, 768}, false, 1.0},
                      PinnedView{"SecondAt100FivePins", second_order, five_pins, 1.0, {1280, 720}, false, 1.0},
                      PinnedView{"SecondAt175ThreePins", second_order, three_pins, 1.75, {1024, 768}, false, 1.2},
                      PinnedView{"SecondAt250ThreePins", second_order, three_pins, 2.5, {1024, 768}, false, 1.2},
                      PinnedView{"SecondAt250FivePins", second_order, five_pins, 2.5, {1280, 720}, false, 1.2},
                      PinnedView{"SecondPresentingThreePins", second_order, three_pins, 1.75, {1280, 720}, true, 1.2},
                      PinnedView{"ResonanceAt100ThreePins", resonance, three_pins, 1.0, {1024, 768}, false, 1.0},
                      PinnedView{"ResonanceAt175ThreePins", resonance, three_pins, 1.75, {1280, 720}, false, 1.2},
                      PinnedView{"ResonanceAt250ThreePins", resonance, three_pins, 2.5, {1024, 768}, false, 1.2},
                      PinnedView{"ResonanceAt250FivePins", resonance, five_pins, 2.5, {1280, 720}, false, 1.2}),
    [](const auto& info) { return std::string(info.param.name); });

// Over a red backdrop, the readout box lets it tint its white where it covers only that,
// and hides it entirely where it covers a text too: no tinted pixel inside its border.
struct FillCase {
    const char* name;
    bool texts_beneath;
};

void PrintTo(const FillCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadoutFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ReadoutFill, HidesTheTextsBeneathIt)
{
    PlotScene scene;
    scene.elements.push_back(FilledRegion{{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}, QColor(0xFF, 0x00, 0x00)});
    if (GetParam().texts_beneath) {
        // Texts all over the box and the band above it: wherever the readout goes, it covers some.
        for (int row = 0; row < 15; ++row) {
            for (int column = 0; column < 5; ++column) {
                Text text;
                text.anchor = QPointF(0.01 + 0.2 * column, 0.03 + 0.08 * row);
                text.text = QStringLiteral("a long label %1").arg(row * 5 + column);
                text.colour = QColor(0x00, 0x00, 0xC0);
                scene.elements.push_back(text);
            }
        }
    }
    PlotCanvas canvas;
    canvas.resize(600, 450);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    canvas.render(scene);
    const auto x = std::make_shared<const Eigen::ArrayXd>(Eigen::ArrayXd::LinSpaced(11, 0.0, 1.0));
    const auto y = std::make_shared<const Eigen::ArrayXd>(Eigen::ArrayXd::Constant(11, 0.5));
    canvas.set_cursor_curve(SharedSamples(x), SharedSamples(y), [](Eigen::Index, double, double) {
        return std::vector<ReadoutLine>{{QStringLiteral("t = 0.5 s"), {}}, {QStringLiteral("y = 0.5"), {}}};
    });
    canvas.show_cursor_at(0.5);
    QCoreApplication::processEvents();
    const QRectF readout = canvas.data_cursor().geometry().readout;
    bool over_text = false;
    for (const LabelPlacer::Drawn& text : canvas.text_placement().drawn()) {
        over_text = over_text || readout.intersects(text.extent);
    }
    ASSERT_EQ(over_text, GetParam().texts_beneath);
    const QImage image = grab_canvas(canvas);
    int tinted = 0;
    const QRect inside = readout.toAlignedRect().adjusted(1, 1, -1, -1);
    for (int py = inside.top(); py <= inside.bottom(); ++py) {
        for (int px = inside.left(); px <= inside.right(); ++px) {
            const QColor p = image.pixelColor(px, py);
            tinted += p.red() != p.green() || p.green() != p.blue() ? 1 : 0;
        }
    }
    if (GetParam().texts_beneath) {
        EXPECT_EQ(tinted, 0);
    } else {
        EXPECT_GT(tinted, inside.width() * inside.height() / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Beneath, ReadoutFill,
                         ::testing::Values(FillCase{"OverTexts", true}, FillCase{"OverTheBackdropAlone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
