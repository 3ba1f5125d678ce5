// SPDX-License-Identifier: GPL-3.0-or-later
// Home, End, Page Up and Page Down held down on every slider of every mode.
#include "app_fixture.h"
#include "window/double_slider.h"
#include "lesson/mode_catalogue.h"
#include "lesson/redraw_cycle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

struct Hold {
    Qt::Key key;
    int presses;  // the first, then auto-repeats
};

// Page steps are a tenth of the range: twelve of them run past either end.
const std::vector<Hold> abuse{{Qt::Key_End, 4},      {Qt::Key_PageDown, 12}, {Qt::Key_Home, 4},
                              {Qt::Key_PageUp, 12},  {Qt::Key_PageDown, 3},  {Qt::Key_End, 2},
                              {Qt::Key_PageUp, 3},   {Qt::Key_Home, 2},      {Qt::Key_PageUp, 5}};

class KeyboardAbuse : public AppFixture, public ::testing::WithParamInterface<QString> {
protected:
    /// One key event. A press that moves the thumb must redraw exactly once, and one
    /// that cannot (End at the end) leaves the plot alone; either way the plot
    /// afterwards is the one of the values the sliders now hold.
    void send(DoubleSlider* slider, QEvent::Type type, Qt::Key key, bool auto_repeat)
    {
        const double before_value = slider->value();
        const int before_position = slider->QAbstractSlider::value();
        const int before_redraws = app->redraw_count();
        QKeyEvent event(type, key, Qt::NoModifier, QString(), auto_repeat);
        QApplication::sendEvent(slider, &event);

        const double value = slider->value();
        ASSERT_GE(value, slider->minimum_value());
        ASSERT_LE(value, slider->maximum_value());
        const bool moved = slider->QAbstractSlider::value() != before_position;
        ASSERT_EQ(app->redraw_count(), before_redraws + int(moved));
        ASSERT_EQ(value != before_value, moved);

        SliderValues shown;
        for (const auto& [key, s] : app->slider_registry()) shown[key] = s->value();
        const std::optional<Redraw> expected = compose_plot(app->current_mode(), shown);
        ASSERT_TRUE(expected.has_value());
        ASSERT_TRUE(app->last_scene() == expected->scene);
        ASSERT_EQ(app->info_text(), expected->info);
    }
};

TEST_P(KeyboardAbuse, HeldKeysKeepEverySliderInRangeAndThePlotCurrent)
{
    choose_mode(GetParam());
    for (const auto& [key, slider] : app->slider_registry()) {
        SCOPED_TRACE(key.toStdString());
        slider->setFocus();
        for (const Hold& hold : abuse) {
            SCOPED_TRACE(QKeySequence(hold.key).toString().toStdString());
            for (int press = 0; press < hold.presses; ++press) {
                ASSERT_NO_FATAL_FAILURE(send(slider, QEvent::KeyPress, hold.key, press > 0));
            }
            ASSERT_NO_FATAL_FAILURE(send(slider, QEvent::KeyRelease, hold.key, false));
            const bool full_run = hold.presses >= 10;
            if (hold.key == Qt::Key_Home || (hold.key == Qt::Key_PageDown && full_run)) {
                EXPECT_EQ(slider->value(), slider->minimum_value());
            } else if (hold.key == Qt::Key_End || (hold.key == Qt::Key_PageUp && full_run)) {
                EXPECT_EQ(slider->value(), slider->maximum_value());
            }
        }
    }
}

TEST_P(KeyboardAbuse, RepeatedClicksAtAnEndStayThere)
{
    choose_mode(GetParam());
    for (const auto& [key, slider] : app->slider_registry()) {
        SCOPED_TRACE(key.toStdString());
        QTest::keyClick(slider, Qt::Key_End);
        const int redraws = app->redraw_count();
        for (int i = 0; i < 5; ++i) QTest::keyClick(slider, Qt::Key_End);
        for (int i = 0; i < 5; ++i) QTest::keyClick(slider, Qt::Key_PageUp);
        EXPECT_EQ(slider->value(), slider->maximum_value());
        QTest::keyClick(slider, Qt::Key_Home);
        for (int i = 0; i < 5; ++i) QTest::keyClick(slider, Qt::Key_PageDown);
        EXPECT_EQ(slider->value(), slider->minimum_value());
        // Only the one move from end to start redrew.
        EXPECT_EQ(app->redraw_count(), redraws + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyboardAbuse, ::testing::Values(zero_order, first_order, second_order, resonance),
                         [](const auto& info) { return info.param.left(info.param.indexOf(' ')).toStdString(); });

}  // namespace
}  // namespace quorvane::testing
