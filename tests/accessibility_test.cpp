// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard-only use and what a screen reader is told about each control.
#include "app_fixture.h"
#include "window/double_slider.h"
#include "lesson/mode_catalogue.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

namespace quorvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct KeyboardWindow : AppFixture {
    void SetUp() override
    {
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
        app->mode_selector()->setFocus();
    }

    /// Keys of the widgets that Tab visits from the mode selector until it comes back;
    /// "selector" for the mode selector.
    std::vector<std::string> tab_cycle()
    {
        std::vector<std::string> visited;
        for (int step = 0; step < 20; ++step) {
            QCoreApplication::processEvents();  // as between a user's key presses: new sliders show
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr) break;
            if (focus == app->mode_selector() && !visited.empty()) break;
            visited.push_back(focus == app->mode_selector() ? "selector" : focus->objectName().toStdString());
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return visited;
    }
};

/// The first word of a mode's name, for test names.
std::string mode_word(const ::testing::TestParamInfo<QString>& info)
{
    return info.param.section(' ', 0, 0).toStdString();
}

const auto every_mode = ::testing::Values(zero_order, first_order, second_order, resonance);

/// What a screen reader reads for `widget`.
QString accessible_text(QWidget* widget, QAccessible::Text text)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible == nullptr ? QString() : accessible->text(text);
}

class TabOrder : public KeyboardWindow, public ::testing::WithParamInterface<QString> {};

// After every panel rebuild: the selector, the sliders top to bottom, the pin button
// (clearing is disabled without pins), the plot, then round again.
TEST_P(TabOrder, VisitsTheSelectorThenTheSlidersTopToBottomThenThePlot)
{
    choose_mode(GetParam());
    app->mode_selector()->setFocus();
    std::vector<std::string> expected{"selector"};
    for (const SliderDefinition& slider : all_sliders(*find_mode(GetParam()))) {
        expected.push_back(slider.key.toStdString());
    }
    expected.push_back("pin_curve");
    expected.push_back("plot");
    EXPECT_THAT(tab_cycle(), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, TabOrder, every_mode, mode_word);

TEST_F(KeyboardWindow, ArrowKeysOnTheSelectorChangeTheModeAndKeepTheFocus)
{
    QComboBox* selector = app->mode_selector();
    QTest::keyClick(selector, Qt::Key_Down);
    EXPECT_EQ(app->current_mode(), second_order);
    EXPECT_TRUE(app->slider_registry().contains("zeta"));
    QTest::keyClick(selector, Qt::Key_Up);
    QTest::keyClick(selector, Qt::Key_Up);
    EXPECT_EQ(app->current_mode(), zero_order);
    EXPECT_EQ(QApplication::focusWidget(), selector);
    EXPECT_THAT(tab_cycle(), ElementsAre("selector", "t_max", "y_max", "K", "pin_curve", "plot"));
}

struct SliderKey {
    const char* name;
    Qt::Key key;
    double expected;  // the gain after the key, from 1.0 on [0.1, 5.0]
};

class SliderKeys : public KeyboardWindow, public ::testing::WithParamInterface<SliderKey> {};

// A step is 1 % of the range, a page 10 %.
TEST_P(SliderKeys, MoveTheFocusedSliderAndRedraw)
{
    DoubleSlider* gain = app->slider_registry().at("K");
    gain->setFocus();
    const int redraws = app->redraw_count();
    QTest::keyClick(gain, GetParam().key);
    EXPECT_NEAR(app->slider_value("K"), GetParam().expected, 1e-3);
    EXPECT_EQ(app->redraw_count(), redraws + 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, SliderKeys,
                         ::testing::Values(SliderKey{"Right", Qt::Key_Right, 1.049},
                                           SliderKey{"Left", Qt::Key_Left, 0.951},
                                           SliderKey{"PageUp", Qt::Key_PageUp, 1.49},
                                           SliderKey{"End", Qt::Key_End, 5.0}, SliderKey{"Home", Qt::Key_Home, 0.1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The slider with the keyboard focus is framed in the highlight colour, the others are not;
// and no slider has the focus when the window opens, so that it looks as it always did.
TEST_F(KeyboardWindow, TheFocusedSliderIsFramed)
{
    DoubleSlider* gain = app->slider_registry().at("K");
    DoubleSlider* tau = app->slider_registry().at("tau");
    EXPECT_FALSE(qobject_cast<DoubleSlider*>(QApplication::focusWidget()));
    const auto framed = [](DoubleSlider* slider) {
        const QImage image = slider->grab().toImage();
        const QColor highlight = slider->palette().color(QPalette::Highlight);
        return image.pixelColor(1, image.height() / 2) == highlight &&
               image.pixelColor(image.width() / 2, 1) == highlight;
    };
    gain->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(framed(gain));
    EXPECT_FALSE(framed(tau));
    tau->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(framed(gain));
    EXPECT_TRUE(framed(tau));
}

TEST_F(KeyboardWindow, AltHOpensHelpAndItsAboutBoxClosesWithEnter)
{
    QTest::keyClick(&root, Qt::Key_H, Qt::AltModifier);
    auto* help = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->title().remove('&'), QStringLiteral("Help"));

    QString title;
    bool closed_by_enter = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        title = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Return);
        closed_by_enter = !box->isVisible();
        if (!closed_by_enter) box->reject();
    });
    QTest::keyClick(help, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(title, QStringLiteral("About"));
    EXPECT_TRUE(closed_by_enter);
}

using ScreenReader = KeyboardWindow;

// On Linux Qt names a combo box by its current entry and links its label by a relation;
// on Windows and macOS readers use the accessible name.
TEST_F(ScreenReader, ModeSelectorIsNamedAndLabelledAndReadsTheMode)
{
    QComboBox* selector = app->mode_selector();
    EXPECT_EQ(selector->accessibleName(), QStringLiteral("Visualization mode"));
    EXPECT_EQ(accessible_text(selector, QAccessible::Value), first_order);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(selector);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
    QStringList labels;
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
        labels << other->text(QAccessible::Name);
    }
    EXPECT_EQ(labels, QStringList{QStringLiteral("Select Visualization:")});
}

class SliderNames : public ScreenReader, public ::testing::WithParamInterface<QString> {};

// Each slider by its caption, with its real value (not the thumb position) and range.
TEST_P(SliderNames, EverySliderIsNamedByItsCaptionAndReadsItsValue)
{
    choose_mode(GetParam());
    for (const SliderDefinition& definition : all_sliders(*find_mode(GetParam()))) {
        SCOPED_TRACE(definition.key.toStdString());
        DoubleSlider* slider = app->slider_registry().at(definition.key);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Slider);
        EXPECT_EQ(accessible->text(QAccessible::Name), definition.caption);
        QAccessibleValueInterface* value = accessible->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), definition.initial);
        EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), definition.minimum);
        EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), definition.maximum);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SliderNames, every_mode, mode_word);

TEST_F(ScreenReader, SettingASlidersValueThroughTheReaderRedraws)
{
    DoubleSlider* tau = app->slider_registry().at("tau");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tau);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->valueInterface(), nullptr);
    accessible->valueInterface()->setCurrentValue(2.5);
    EXPECT_DOUBLE_EQ(app->slider_value("tau"), 2.5);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("2.50"));
    EXPECT_TRUE(app->info_text().contains(QStringLiteral("τ = 2.50 s")));
}

TEST_F(ScreenReader, InformationLabelIsNamedAndDescribesTheCurrentValues)
{
    QLabel* info = app->info_label();
    EXPECT_EQ(accessible_text(info, QAccessible::Name), QStringLiteral("System information"));
    EXPECT_EQ(accessible_text(info, QAccessible::Description), app->info_text());
    app->set_slider_value("K", 2.0);
    EXPECT_TRUE(accessible_text(info, QAccessible::Description).contains(QStringLiteral("K = 2.00")));
}

}  // namespace
}  // namespace quorvane::testing
