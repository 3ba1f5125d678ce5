// SPDX-License-Identifier: GPL-3.0-or-later
// Layout details measured in pixels and label texts: how the panes share a width change, the
// mode bar's margins, and tick labels with one number of decimals per axis.
#include "app_fixture.h"
#include "plot/plot_canvas.h"
#include "plot/uniform_decimals_ticker.h"
#include "lesson/mode_catalogue.h"

#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <gmock/gmock.h>

namespace quorvane::testing {
namespace {

// Checks pane widths, margins and tick texts on the running application, and the label formatter
// by itself. The fixture shows the window and waits for its exposure, since the geometry read
// later is that of a laid-out window. The splitter tests then resize root and read both panes
// through pane_widths, which runs pending events first. The tick tests choose a mode, move its
// sliders and read the labels from the canvas's axes, while the last test calls
// uniform_decimal_labels without a window.
struct LayoutFidelity : AppFixture {
    void SetUp() override
    {
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    }

    std::pair<int, int> pane_widths()
    {
        // A resize may leave layout work in the event queue, so it is delivered before the widths
        // are read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        auto* splitter = root.findChild<QSplitter*>();
        return {splitter->widget(0)->width(), splitter->widget(1)->width()};
    }
};

TEST_F(LayoutFidelity, WidthChangesAreSharedOneToThreeFromTheStartUpSplit)
{
    const auto [panel, plot] = pane_widths();
    // The start-up split: 445 : 635 (the 180 px over 400 + 500 shared 1 : 3) fitted beside the handle.
    EXPECT_EQ(plot + panel, 1100 - 2 * 10 - root.findChild<QSplitter*>()->handleWidth());
    EXPECT_NEAR(double(panel) / double(panel + plot), 445.0 / 1080.0, 1.0 / 1080.0);

    root.resize(1500, 800);
    EXPECT_EQ(pane_widths(), std::make_pair(panel + 100, plot + 300));
    // Going back by the same 400 px must restore both widths exactly, so no rounding may stay
    // behind.
    root.resize(1100, 800);
    EXPECT_EQ(pane_widths(), std::make_pair(panel, plot));
    // Dragging the window's edge a pixel at a time ends where one step would.
    for (int width = 1101; width <= 1140; ++width) {
        root.resize(width, 800);
        // Called for its event processing alone: each width is laid out by itself, so rounding
        // that built up over the 40 steps would show in the final 10 + 30.
        pane_widths();
    }
    EXPECT_EQ(pane_widths(), std::make_pair(panel + 10, plot + 30));
}

TEST_F(LayoutFidelity, AUserDraggedSplitIsWhereLaterResizesStartFrom)
{
    auto* splitter = root.findChild<QSplitter*>();
    const int total = pane_widths().first + pane_widths().second;
    splitter->setSizes({500, total - 500});
    // setSizes does not emit splitterMoved, so the signal is sent by hand to make the change count
    // as a drag. The 400 px added next then give 500 + 100 and total - 500 + 300.
    emit splitter->splitterMoved(500, 1);
    root.resize(1500, 800);
    EXPECT_EQ(pane_widths(), std::make_pair(600, total - 500 + 300));
}

TEST_F(LayoutFidelity, ModeBarHasTenPixelsInsideAndFiveAroundEachWidget)
{
    QComboBox* selector = app->mode_selector();
    auto* prompt = qobject_cast<QLabel*>(selector->parentWidget()->findChild<QLabel*>());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->geometry().left(), 10 + 5);
    // QRect::right() is left + width - 1, hence the extra - 1 to get the gap, which is one 5 px
    // margin from each neighbour.
    EXPECT_EQ(selector->geometry().left() - prompt->geometry().right() - 1, 5 + 5);
}

struct TickCase {
    const char* name;
    QString mode;
    std::vector<std::pair<QString, double>> sliders;
    QStringList x_labels;
    QStringList y_labels;
};

class TickLabels : public AppFixture, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickLabels, CarryOneNumberOfDecimalsPerAxis)
{
    const TickCase& c = GetParam();
    choose_mode(c.mode);
    for (const auto& [key, value] : c.sliders) app->set_slider_value(key, value);
    PlotCanvas* canvas = app->plot_canvas();
    EXPECT_EQ(QStringList(canvas->xAxis->tickVectorLabels().toList()), c.x_labels);
    EXPECT_EQ(QStringList(canvas->yAxis->tickVectorLabels().toList()), c.y_labels);
}

// The finest tick decides for its whole axis: steps of 0.25 need two decimals, so 0 and 0.5 become
// "0.00" and "0.50", while the y axis keeps its whole numbers.
INSTANTIATE_TEST_SUITE_P(
    Axes, TickLabels,
    ::testing::Values(
        TickCase{"FirstOrderAtStart", first_order, {}, {"0", "2", "4", "6", "8", "10"},
                 {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}},
        TickCase{"ResonanceAtStart", resonance, {}, {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"},
                 {"0", "1", "2", "3", "4", "5"}},
        TickCase{"QuarterSteps", resonance, {{"t_max", 1.5}}, {"0.00", "0.25", "0.50", "0.75", "1.00", "1.25", "1.50"},
                 {"0", "1", "2", "3", "4", "5"}},
        TickCase{"WideAxes", zero_order, {{"t_max", 50.0}, {"y_max", 10.0}}, {"0", "10", "20", "30", "40", "50"},
                 {"0", "2", "4", "6", "8", "10"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UniformDecimalLabels, IgnoreRoundingNoiseAndNeverShowMinusZero)
{
    const QLocale c = QLocale::c();
    // At one decimal -2.7e-17 would round to "-0.0", and the stray last digit of
    // 0.30000000000000004 must not ask for more decimals.
    EXPECT_EQ(uniform_decimal_labels({-2.7e-17, 0.1, 0.30000000000000004, 0.4}, c),
              QVector<QString>({"0.0", "0.1", "0.3", "0.4"}));
    EXPECT_EQ(uniform_decimal_labels({-1.0, -0.5, 0.0, 0.5}, c), QVector<QString>({"-1.0", "-0.5", "0.0", "0.5"}));
    EXPECT_EQ(uniform_decimal_labels({0.0, 2.5e-3, 5e-3}, c), QVector<QString>({"0.0000", "0.0025", "0.0050"}));
    EXPECT_EQ(uniform_decimal_labels({100.0, 200.0}, c), QVector<QString>({"100", "200"}));
    EXPECT_EQ(uniform_decimal_labels({}, c), QVector<QString>());
}

}  // namespace
}  // namespace quorvane::testing
