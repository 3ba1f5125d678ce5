// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "window/double_slider.h"
#include "window/edit_actions.h"
#include "window/sweep.h"
#include "window/undo_history.h"
#include "io/gif_export.h"
#include "window/view_actions.h"

#include <QAction>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <numeric>

namespace quorvane {
namespace {

using testing::AppFixture;

// Sweeps a slider through its range and checks its value, the undo history and the actions that
// start and stop it. The fixture joins the application, its edit actions and a Sweep that records
// into their history. The tests pass elapsed milliseconds to show_frame themselves, so they need
// not wait for a sweep to play. A separate test checks how a GIF's total time is divided among its
// frames.
struct Sweeping : AppFixture {
    EditActions edit{*app};
    // Must be declared after edit, whose history it is given: members are built in order of
    // declaration. The target is looked up when the callback runs, not here.
    Sweep sweep{*app, edit.history(), [this] { return edit.sweep_target(); }};
};

struct DefaultCase {
    const QString* mode;
    const char* key;
};

// Sweeping is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SweptByDefault : public Sweeping, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(SweptByDefault, RunsFromMinimumToMaximumAsOneStep)
{
    choose_mode(*GetParam().mode);
    // Drops whatever choosing the mode recorded, so that the count of 1 below is the sweep's own
    // step.
    edit.history().stack()->clear();
    const QString key = QString::fromLatin1(GetParam().key);
    const DoubleSlider* slider = app->slider_registry().at(key);
    const double before = slider->value();
    sweep.sweep_action->trigger();
    ASSERT_TRUE(sweep.running());
    EXPECT_EQ(sweep.swept_key(), key);
    EXPECT_EQ(slider->value(), slider->minimum_value());
    EXPECT_TRUE(sweep.stop_action->isEnabled());
    sweep.show_frame(Sweep::duration_ms / 2);
    // The sweep is linear in time: half the duration gives the middle of the range.
    EXPECT_DOUBLE_EQ(slider->value(), (slider->minimum_value() + slider->maximum_value()) / 2);
    sweep.show_frame(Sweep::duration_ms);
    EXPECT_FALSE(sweep.running());
    EXPECT_EQ(slider->value(), slider->maximum_value());
    // One step for the whole sweep and not one per frame, so a single undo returns to the value
    // before it.
    ASSERT_EQ(edit.history().stack()->count(), 1);
    edit.undo_action->trigger();
    EXPECT_EQ(slider->value(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, SweptByDefault,
                         ::testing::Values(DefaultCase{&zero_order, "K"}, DefaultCase{&first_order, "tau"},
                                           DefaultCase{&second_order, "zeta"}, DefaultCase{&resonance, "zeta"}));

TEST_F(Sweeping, TheLastMovedSliderIsSweptAndEscapeRestoresItWithoutAStep)
{
    choose_mode(second_order);
    // The key press makes wn the last moved slider, which takes precedence over the mode's
    // default, zeta. The value and step count are read after it, so they already include this
    // move.
    QTest::keyClick(app->slider_registry().at(QStringLiteral("wn")), Qt::Key_Right);
    const double before = app->slider_value(QStringLiteral("wn"));
    const int steps = edit.history().stack()->count();
    sweep.start();
    EXPECT_EQ(sweep.swept_key(), QStringLiteral("wn"));
    sweep.show_frame(3000);
    sweep.toggle_pause();
    EXPECT_TRUE(sweep.paused());
    sweep.toggle_pause();
    EXPECT_FALSE(sweep.paused());
    sweep.stop_action->trigger();
    EXPECT_FALSE(sweep.running());
    EXPECT_EQ(app->slider_value(QStringLiteral("wn")), before);
    // A stopped sweep puts the value back and must leave no entry in the history.
    EXPECT_EQ(edit.history().stack()->count(), steps);
}

TEST_F(Sweeping, EscapeStopsTheSweepInPresentationModeAndLeavesItAfterwards)
{
    choose_mode(second_order);
    app->view_actions()->set_presentation(true);
    sweep.start();
    // Qt treats a shortcut shared by two enabled actions as ambiguous and triggers neither, so
    // this one has to be off while the sweep can be stopped.
    EXPECT_FALSE(app->view_actions()->escape_action->isEnabled());
    sweep.stop_action->trigger();
    EXPECT_TRUE(app->view_actions()->presenting());
    EXPECT_TRUE(app->view_actions()->escape_action->isEnabled());
    app->view_actions()->set_presentation(false);
}

// A GIF's frames share its 8 s, each shown at least 2 cs: players slow shorter delays down.
TEST(GifFrameDelays, ShareTheTotalButNeverFallUnderTwoHundredths)
{
    struct Case {
        int frames;
        int total;
        int shortest;
        int longest;
    };
    // 800 / 7 is 114.3, so two frames get 115 and five get 114. With 600 frames the share of 1.33
    // is raised to 2.
    for (const Case& c : {Case{7, 800, 114, 115}, Case{400, 800, 2, 2}, Case{600, 800, 2, 2}}) {
        const std::vector<int> delays = frame_delays(c.frames, 800);
        ASSERT_EQ(delays.size(), std::size_t(c.frames));
        EXPECT_EQ(*std::min_element(delays.begin(), delays.end()), c.shortest) << c.frames;
        EXPECT_EQ(*std::max_element(delays.begin(), delays.end()), c.longest) << c.frames;
        // The minimum wins over the total: 600 frames last 1200 hundredths, not 800.
        EXPECT_EQ(std::accumulate(delays.begin(), delays.end(), 0), std::max(c.total, 2 * c.frames)) << c.frames;
    }
}

}  // namespace
}  // namespace quorvane
