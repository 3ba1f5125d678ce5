// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/double_slider.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace quorvane {
namespace {

// Checks a slider that works in doubles: values set by program come back bit for bit within the
// range, while key presses and integer positions are mapped onto it. Each test builds its own
// slider, so no state passes between them.
TEST(DoubleSlider, KeepsTheExactValueItWasSetTo)
{
    DoubleSlider slider(0.0, 2.0);
    // The last value differs from 1.0 by only 1e-13, so rounding to a slider position would show
    // up here.
    for (const double value : {0.4, 1.0, 0.65, 0.85, 1.0 + 1e-13}) {
        slider.set_value(value);
        EXPECT_EQ(slider.value(), value);
    }
}

TEST(DoubleSlider, ClampsToItsRange)
{
    DoubleSlider slider(0.1, 5.0);
    slider.set_value(-3.0);
    EXPECT_EQ(slider.value(), 0.1);
    slider.set_value(9.0);
    EXPECT_EQ(slider.value(), 5.0);
    // NaN compares unequal to everything, so a stored NaN would fail the next check.
    slider.set_value(std::nan(""));
    EXPECT_EQ(slider.value(), 5.0);
}

TEST(DoubleSlider, ReportsEveryProgramSetEvenWhenUnchanged)
{
    DoubleSlider slider(0.0, 2.0);
    QSignalSpy spy(&slider, &DoubleSlider::value_changed);
    slider.set_value(1.0);
    slider.set_value(1.0);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toDouble(), 1.0);
}

TEST(DoubleSlider, KeyboardMovesOverTheRangeAndReachesBothEndsExactly)
{
    DoubleSlider slider(0.1, 5.0);
    slider.set_value(1.0);
    QSignalSpy spy(&slider, &DoubleSlider::value_changed);

    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(slider.value(), 5.0);
    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_EQ(slider.value(), 0.1);
    QTest::keyClick(&slider, Qt::Key_PageUp);
    // A page step is a tenth of the 4.9 range, 0.49, and an arrow step a hundredth, 0.049; only
    // the ends are compared exactly.
    EXPECT_NEAR(slider.value(), 0.1 + 0.49, 1e-12);
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_NEAR(slider.value(), 0.1 + 0.49 + 0.049, 1e-12);
    EXPECT_EQ(spy.count(), 4);
}

TEST(DoubleSlider, MidwayPositionOfASymmetricRangeIsExact)
{
    // A student dragging zeta to the middle of 0..2 must get exactly 1.0.
    DoubleSlider slider(0.0, 2.0);
    slider.setValue(DoubleSlider::positions / 2);
    EXPECT_EQ(slider.value(), 1.0);
}

}  // namespace
}  // namespace quorvane
