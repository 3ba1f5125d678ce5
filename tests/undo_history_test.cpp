// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "io/atomic_write.h"
#include "io/scenario.h"
#include "window/app_files.h"
#include "window/curve_actions.h"
#include "window/double_slider.h"
#include "window/edit_actions.h"
#include "window/pole_map_dock.h"
#include "lesson/pole_map.h"
#include "window/undo_history.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>
#include <QUndoStack>

#include <functional>

namespace quorvane {
namespace {

using testing::AppFixture;

// Everything a step may change, as the user sees it.
struct Shown {
    Scenario state;
    QString info;
    QString characteristics;
    PlotScene scene;
    // Compares field by field, and C++20 derives != from it, which ASSERT_NE below needs.
    bool operator==(const Shown&) const = default;
};

// The fixture for the tests below: the application from the base class, the undo actions on top of
// it, and a clock that stands still until a test moves it. The base is constructed first, so app
// exists when edit is initialised from it.
struct Undoing : AppFixture {
    EditActions edit{*app};
    qint64 now = 0;

    Undoing()
    {
        // The history reads the time from here, so a pause between two key presses is exactly what
        // the test adds to now, however slowly the test runs.
        edit.history().clock = [this] { return now; };
    }
    // The fields are values, not references, so a snapshot stays as it was while the application
    // changes.
    Shown shown() const
    {
        return {app->scenario(), app->info_text(), app->characteristics_label()->text(), app->last_scene()};
    }
    DoubleSlider* slider(const char* key) const { return app->slider_registry().at(QString::fromLatin1(key)); }
    QUndoStack& stack() const { return *edit.history().stack(); }
    // Press, two moves, release, as a mouse drag gives them: a position of 8000 is reached through
    // 4000. The value changes twice, yet the whole drag has to become one step.
    void drag(const char* key, int position)
    {
        DoubleSlider* s = slider(key);
        s->setSliderDown(true);
        s->setSliderPosition(position / 2);
        s->setSliderPosition(position);
        s->setSliderDown(false);
    }
};

// One row of the table: setup brings the application to a state, and step does the one thing that
// has to become a single history entry.
struct StepCase {
    const char* name;
    std::function<void(Undoing&)> setup;  // not recorded: the history is emptied after it
    std::function<void(Undoing&)> step;
};

class UndoStep : public Undoing, public ::testing::WithParamInterface<StepCase> {};

// Each step is one entry; undo brings back exactly what showed before it, redo what after.
TEST_P(UndoStep, IsOneStepThatUndoesAndRedoesExactly)
{
    GetParam().setup(*this);
    // The setup has left entries of its own. Without this, the count below would include them.
    stack().clear();
    const Shown before = shown();
    GetParam().step(*this);
    const Shown after = shown();
    // The step has to change something visible, or the checks after undo would pass without undo
    // doing anything.
    ASSERT_NE(after, before);
    ASSERT_EQ(stack().count(), 1);
    // Goes through the action, as the menu does, and not through the stack: a disabled action
    // ignores trigger(), so this also needs undo to be enabled at this point.
    edit.undo_action->trigger();
    EXPECT_EQ(shown(), before);
    edit.redo_action->trigger();
    EXPECT_EQ(shown(), after);
    // Undone a second time, because redo has to leave the entry in a state from which it can be
    // undone again.
    edit.undo_action->trigger();
    EXPECT_EQ(shown(), before);
}

// The pinned curve has a ζ of 0.25 and the current one 0.7, and the characteristics are shown.
// Undo thus has pins, slider values and a panel to bring back, none of which a freshly chosen mode
// would have.
const auto second_with_pin = [](Undoing& t) {
    t.choose_mode(second_order);
    t.app->set_slider_value(QStringLiteral("zeta"), 0.25);
    t.app->pin_current_curve();
    t.app->set_slider_value(QStringLiteral("zeta"), 0.7);
    t.app->set_characteristics_shown(true);
};

// Each case starts from the same state and takes another way to change it. Choosing the same mode
// again is a step too, since it puts the values back to the initial ones: ζ goes from 0.7 to 0.4.
INSTANTIATE_TEST_SUITE_P(
    Steps, UndoStep,
    ::testing::Values(
        StepCase{"drag", second_with_pin, [](Undoing& t) { t.drag("zeta", 8000); }},
        StepCase{"key_burst", second_with_pin,
                 [](Undoing& t) {
                     for (int i = 0; i < 3; ++i) {
                         QTest::keyClick(t.slider("zeta"), Qt::Key_Right);
                         t.now += UndoHistory::burst_ms;  // the longest pause that still merges
                     }
                 }},
        StepCase{"typed", second_with_pin, [](Undoing& t) { t.edit.apply_typed(QStringLiteral("zeta"), 1.0); }},
        StepCase{"pin", second_with_pin, [](Undoing& t) { t.app->curve_actions().pin->trigger(); }},
        StepCase{"clear_pins", second_with_pin, [](Undoing& t) { t.app->curve_actions().clear->trigger(); }},
        StepCase{"characteristics", second_with_pin,
                 [](Undoing& t) { t.app->curve_actions().characteristics->trigger(); }},
        StepCase{"mode_change", second_with_pin, [](Undoing& t) { t.choose_mode(first_order); }},
        StepCase{"same_mode_again", second_with_pin, [](Undoing& t) { t.choose_mode(second_order); }},
        StepCase{"scenario_open", second_with_pin,
                 [](Undoing& t) {
                     // The folder is deleted when this lambda returns. Undo and redo run after
                     // that, so they have to work without the file.
                     QTemporaryDir dir;
                     Scenario lesson = initial_scenario(*exact_mode(resonance));
                     lesson.values[QStringLiteral("zeta")] = 0.3;
                     lesson.pins.push_back({{QStringLiteral("K"), 1.0}, {QStringLiteral("wn"), 2.0},
                                            {QStringLiteral("zeta"), 0.05}});
                     const QString path = dir.filePath(QStringLiteral("lesson.json"));
                     // Both calls return something that is true on failure, hence ASSERT_FALSE. In
                     // a lambda, ASSERT only leaves the lambda; the test body goes on to its own
                     // checks.
                     ASSERT_FALSE(write_atomically(path, scenario_json(lesson)));
                     ASSERT_FALSE(open_scenario_file(*t.app, path));
                 }}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// The window has to be shown and its events processed before the map is used, since the pole
// positions depend on the size the map gets in the layout.
const auto second_with_map = [](Undoing& t) {
    second_with_pin(t);
    t.root.show();
    t.app->set_pole_map_shown(true);
    QCoreApplication::processEvents();
};

PoleMapCanvas* map_of(Undoing& t)
{
    return t.app->pole_map()->canvas();
}

// A press on the upper pole, two pointer moves, a release.
void drag_pole(Undoing& t, QPointF offset)
{
    PoleMapCanvas* map = map_of(t);
    // Taken from the current slider values before the press, so the drag starts on the pole
    // wherever the setup has put it.
    const QPointF start = map->position_of(system_poles(t.app->current_mode(), t.app->slider_values())[0]);
    QTest::mousePress(map, Qt::LeftButton, {}, start.toPoint());
    // For an offset of (-30, -20) the pointer moves by (-15, -10) and then to the full offset.
    // Widget y points down, so this is to the left and up.
    for (const QPointF end : {start + offset / 2.0, start + offset}) {
        // Built by hand so that the event carries the held left button; QTest::mouseMove() has no
        // argument for it.
        QMouseEvent move(QEvent::MouseMove, end, map->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(map, &move);
    }
    QTest::mouseRelease(map, Qt::LeftButton, {}, (start + offset).toPoint());
}

// A second set of cases for the same test body, which runs on the pole map's ways of changing
// values and on the actions for the envelope and the phase.
INSTANTIATE_TEST_SUITE_P(
    PoleMap, UndoStep,
    ::testing::Values(StepCase{"pole_drag", second_with_map, [](Undoing& t) { drag_pole(t, {-30.0, -20.0}); }},
                      StepCase{"pole_key_burst", second_with_map,
                               [](Undoing& t) {
                                   map_of(t)->setFocus();
                                   // Different arrow keys still merge into one step: what counts
                                   // is the pause between them, here exactly the longest one
                                   // allowed.
                                   for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Left}) {
                                       QTest::keyClick(map_of(t), key);
                                       t.now += UndoHistory::burst_ms;
                                   }
                               }},
                      StepCase{"show_envelope", second_with_map,
                               [](Undoing& t) {
                                   // Looked up by object name, so renaming the action's object
                                   // breaks this case: findChild() would return null.
                                   t.root.findChild<QAction*>(QStringLiteral("show_envelope"))->trigger();
                               }},
                      StepCase{"show_phase",
                               [](Undoing& t) {
                                   // The phase is shown during setup, so the step starts from
                                   // there and its undo has to bring it back.
                                   t.choose_mode(resonance);
                                   t.app->set_phase_shown(true);
                               },
                               [](Undoing& t) {
                                   t.root.findChild<QAction*>(QStringLiteral("show_phase"))->trigger();
                               }}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(Undoing, APoleStepNamesEverySliderItChanged)
{
    second_with_map(*this);
    drag_pole(*this, {-30.0, -20.0});
    // Both ends of a change with the same decimals, however many the dragged value has.
    static const QRegularExpression named(
        QStringLiteral("^Undo Drag Pole: Natural Freq \\(ωn\\) 3\\.00(\\d*) → \\d+\\.(\\d+), "
                       "Damping Ratio \\(ζ\\) 0\\.70(\\d*) → \\d+\\.(\\d+)$"));
    const QRegularExpressionMatch match = named.match(edit.undo_action->text());
    ASSERT_TRUE(match.hasMatch()) << edit.undo_action->text().toStdString();
    // The pattern fixes two decimals of the old value and captures any further ones. If the text
    // read "3.000 → 3.215", the groups would be "0" and "215", and 2 + 1 = 3 decimals on both
    // sides.
    EXPECT_EQ(2 + match.captured(1).size(), match.captured(2).size());
    EXPECT_EQ(2 + match.captured(3).size(), match.captured(4).size());
    // Key presses on the map farther apart than a burst are steps of their own.
    stack().clear();
    map_of(*this)->setFocus();
    QTest::keyClick(map_of(*this), Qt::Key_Left);
    // One millisecond more than a burst allows, so the second press must not merge with the first.
    now += UndoHistory::burst_ms + 1;
    QTest::keyClick(map_of(*this), Qt::Key_Left);
    EXPECT_EQ(stack().count(), 2);
    EXPECT_TRUE(edit.undo_action->text().startsWith(QStringLiteral("Undo Move Pole: ")));
}

// A burst of presses on the map whose later presses change fewer sliders than the first (ζ
// reaches 0 on the axis, then only ωn moves) is one step of every slider it changed.
TEST_F(Undoing, APoleBurstKeepsEverySliderItChanged)
{
    second_with_map(*this);
    // ζ is so small that a single press to the right takes the pole onto the axis.
    app->set_slider_values({{"zeta", 0.02}, {"wn", 3.0}});
    stack().clear();
    const Shown before = shown();
    map_of(*this)->setFocus();
    QTest::keyClick(map_of(*this), Qt::Key_Right);  // onto the axis: ζ and ωn change
    QTest::keyClick(map_of(*this), Qt::Key_Up);     // along it: only ωn
    const Shown after = shown();
    ASSERT_EQ(stack().count(), 1);
    // The second press changed ωn alone, but the merged step must still name ζ, with its value
    // from before the first press and the one it ended on.
    EXPECT_TRUE(edit.undo_action->text().contains(QStringLiteral("Damping Ratio (ζ) 0.02 → 0.00")))
        << edit.undo_action->text().toStdString();
    edit.undo_action->trigger();
    EXPECT_EQ(shown(), before);
    edit.redo_action->trigger();
    EXPECT_EQ(shown(), after);
}

TEST_F(Undoing, TheUndoItemNamesTheStepWithBothValues)
{
    choose_mode(second_order);
    edit.apply_typed(QStringLiteral("zeta"), 0.55);
    EXPECT_EQ(edit.undo_action->text(), QStringLiteral("Undo Damping Ratio (ζ) 0.40 → 0.55"));
    // After undo the redo item shows the values in the same direction, 0.40 → 0.55, not reversed.
    edit.undo_action->trigger();
    EXPECT_EQ(edit.redo_action->text(), QStringLiteral("Redo Damping Ratio (ζ) 0.40 → 0.55"));
    EXPECT_EQ(edit.undo_action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(edit.redo_action->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}));
}

// As the panel shows the values, or with as many more decimals as tell them apart.
TEST_F(Undoing, TheStepsValuesReadAsThePanelShowsThem)
{
    choose_mode(second_order);
    struct Case {
        const char* key;
        double value;
        const char* text;
    };
    // The first pair already differs at two decimals, 1.00 and 0.51, so the rest of 0.51013 is not
    // shown. The second would read 0.40 → 0.40, and with three decimals 0.400 → 0.400; only four
    // tell the values apart, and then both ends get four.
    for (const Case c : {Case{"K", 0.51013, "Undo Static Gain (K) 1.00 → 0.51"},
                         Case{"zeta", 0.4004, "Undo Damping Ratio (ζ) 0.4000 → 0.4004"}}) {
        edit.apply_typed(QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(edit.undo_action->text().toStdString(), c.text);
    }
}

TEST_F(Undoing, KeyPressesFartherApartOrOnAnotherSliderAreSeparateSteps)
{
    choose_mode(second_order);
    stack().clear();
    QTest::keyClick(slider("zeta"), Qt::Key_Right);
    now += UndoHistory::burst_ms + 1;
    QTest::keyClick(slider("zeta"), Qt::Key_Right);
    // The clock has not moved since the last press, so only the change of slider separates this
    // step.
    QTest::keyClick(slider("wn"), Qt::Key_Right);
    EXPECT_EQ(stack().count(), 3);
}

TEST_F(Undoing, UndoingAModeChangeBringsBackItsValuesAndPinsAndAModeStillStartsAfresh)
{
    choose_mode(second_order);
    edit.apply_typed(QStringLiteral("zeta"), 0.707);
    app->curve_actions().pin->trigger();
    // Taken with ζ at 0.707 and one pinned curve, before the two mode changes that follow.
    const Shown second = shown();
    choose_mode(resonance);
    choose_mode(second_order);
    EXPECT_EQ(app->slider_value(QStringLiteral("zeta")), 0.4);  // chosen again: initial values
    EXPECT_TRUE(app->pinned_curves().empty());
    // Two mode changes were made, so two undos are needed: the first goes back to resonance, the
    // second to the state in which the second order was left.
    edit.undo_action->trigger();
    edit.undo_action->trigger();
    EXPECT_EQ(shown(), second);
}

TEST_F(Undoing, TheHistoryKeepsTwoHundredSteps)
{
    choose_mode(first_order);
    // 220 typed values on one slider with the clock standing still. They must not merge as key
    // presses would, or the count would not reach the limit.
    for (int i = 1; i <= UndoHistory::limit + 20; ++i) {
        edit.apply_typed(QStringLiteral("tau"), 0.1 + 0.01 * i);
    }
    EXPECT_EQ(stack().count(), UndoHistory::limit);
    while (stack().canUndo()) {
        stack().undo();
    }
    // The steps 1 to 20 have fallen out of the history. Undoing the remaining 200 therefore ends
    // at the value typed in step 20, 0.1 + 0.2 = 0.3, and not at the initial one.
    EXPECT_DOUBLE_EQ(app->slider_value(QStringLiteral("tau")), 0.1 + 0.01 * 20);
}

}  // namespace
}  // namespace quorvane
