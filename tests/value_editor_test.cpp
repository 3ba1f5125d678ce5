// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "io/scenario.h"
#include "window/double_slider.h"
#include "window/edit_actions.h"
#include "window/value_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <limits>

namespace quorvane {
namespace {

using testing::AppFixture;

// Tests the path from typed text to slider value: one table drives parse_typed_value, another
// editor_text, and the ValueEditing tests drive the whole window. A window test chooses a mode,
// opens the editor for a slider key, types and presses Return, then reads the outcome from the
// app's slider value, info text, scenario or redraw count. The fixture's EditActions works on the
// same app, so both sides see one set of sliders. An editor that closes goes away by deferred
// deletion, so tests that close one deliver those events before they look again.
struct ParseCase {
    const char* text;
    std::optional<double> expected;  // empty: refused
    const char* locale = "en_US";
};

class TypedValueParsing : public ::testing::TestWithParam<ParseCase> {};

// ζ of second order: 0 to 2.
TEST_P(TypedValueParsing, ReadsInsideAndBoundaryValuesAndRefusesTheRest)
{
    const ParseCase& c = GetParam();
    const TypedValue typed = parse_typed_value(QString::fromUtf8(c.text), 0.0, 2.0, QLocale(QString::fromLatin1(c.locale)));
    // Compares optionals, so a refused row passes only when no value came back, and an accepted
    // one must equal the literal exactly, without tolerance.
    EXPECT_EQ(typed.value, c.expected);
    // Text that is no number, such as "zeta" or an empty string, must name the range just as an
    // out-of-range number does.
    if (!c.expected) {
        EXPECT_TRUE(typed.error.contains(QStringLiteral("from 0 to 2"))) << typed.error.toStdString();
    }
}

// Both ends count as inside: 0 and 2 are read, 2.0000001 is refused. The decimal comma depends on
// the locale: "0,707" is refused under en_US but gives 0.707 under de_DE, where the point form is
// read too.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedValueParsing,
    ::testing::Values(ParseCase{"0.707", 0.707}, ParseCase{" 1 ", 1.0}, ParseCase{"0", 0.0}, ParseCase{"2", 2.0},
                      ParseCase{"1e-3", 0.001}, ParseCase{"2.0000001", std::nullopt}, ParseCase{"-0.1", std::nullopt},
                      ParseCase{"nan", std::nullopt}, ParseCase{"inf", std::nullopt}, ParseCase{"", std::nullopt},
                      ParseCase{"zeta", std::nullopt}, ParseCase{"0,707", std::nullopt},
                      ParseCase{"0,707", 0.707, "de_DE"}, ParseCase{"0.707", 0.707, "de_DE"},
                      ParseCase{"1.000,5", std::nullopt, "de_DE"}));

TEST(EditorText, IsTheShortestTextThatReadsBackWithinSixDigits)
{
    // Six significant digits are the limit, so 2/3 becomes 0.666667 and reads back only
    // approximately, while 0.707 stays exact. Exponents have at least two digits, hence 1e-05.
    const std::pair<double, const char*> cases[] = {
        {0.4, "0.4"}, {1.0, "1"}, {0.707, "0.707"}, {10.0, "10"}, {1e-5, "1e-05"}, {2.0 / 3.0, "0.666667"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(editor_text(value), QString::fromLatin1(text)) << value;
    }
}

struct ValueEditing : AppFixture {
    // Members are built after the base class and destroyed before it, so the app must exist once
    // AppFixture is constructed and outlives these actions.
    EditActions edit{*app};

    // The mode comes first because the key has to name a slider of the mode on show.
    ValueEditor* editor_for(const QString& mode, const QString& key)
    {
        choose_mode(mode);
        return edit.open_editor(key);
    }
    // Replaces the prefilled text in one go and commits with Return. An accepted value may close
    // the editor, so a caller that looks at it afterwards should hold it in a QPointer.
    void type(ValueEditor* editor, const QString& text)
    {
        editor->line_edit()->setText(text);
        QTest::keyClick(editor->line_edit(), Qt::Key_Return);
    }
};

TEST_F(ValueEditing, TheEditMenuSitsBetweenFileAndViewAndOpensTheEditor)
{
    const QList<QAction*> menus = root.menuBar()->actions();
    const int edit_index = menus.indexOf(edit.menu()->menuAction());
    EXPECT_EQ(menus.indexOf(app->view_menu()->menuAction()), edit_index + 1);
    EXPECT_EQ(edit.set_value_action->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    choose_mode(second_order);
    edit.set_value_action->trigger();  // nothing moved: the mode's main slider, ζ
    ASSERT_NE(edit.editor(), nullptr);
    EXPECT_EQ(edit.editor()->line_edit()->text(), QStringLiteral("0.4"));
}

TEST_F(ValueEditing, ZetaTypedAsOneIsCriticallyDampedAndExact)
{
    ValueEditor* editor = editor_for(second_order, QStringLiteral("zeta"));
    type(editor, QStringLiteral("1"));
    // Exact equality matters here: a typed 1 that was rounded to some nearby slider step would
    // miss the critically damped case that the info text reports.
    EXPECT_EQ(app->slider_value(QStringLiteral("zeta")), 1.0);
    EXPECT_TRUE(app->info_text().contains(QStringLiteral("CRITICALLY DAMPED"))) << app->info_text().toStdString();
    EXPECT_EQ(edit.last_moved(), QStringLiteral("zeta"));
}

TEST_F(ValueEditing, ATypedValueSurvivesAScenarioRoundTrip)
{
    type(editor_for(second_order, QStringLiteral("zeta")), QStringLiteral("0.707"));
    // The value goes out as JSON text and comes back through the parser, so the writer must keep
    // enough digits for 0.707 to return as the same double.
    const ScenarioParse read = parse_scenario(scenario_json(app->scenario()), QStringLiteral("t.json"));
    ASSERT_TRUE(read.scenario) << read.error.toStdString();
    EXPECT_EQ(read.scenario->values.at(QStringLiteral("zeta")), 0.707);
}

TEST_F(ValueEditing, BadTextKeepsTheEditorOpenWithTheRangeAndEscapeCancels)
{
    // QPointer turns null when the widget is destroyed, which lets the same variable show first
    // that the editor stayed open and later that it is gone.
    QPointer<ValueEditor> editor = editor_for(first_order, QStringLiteral("tau"));
    // Counted after the mode change, whose own drawing must not be mixed up with that of a refused
    // or cancelled edit.
    const int redraws = app->redraw_count();
    type(editor, QStringLiteral("7"));
    ASSERT_TRUE(editor);
    // isHidden asks for the label's own state, so the check does not depend on the window being on
    // screen.
    EXPECT_FALSE(editor->error_label()->isHidden());
    EXPECT_TRUE(editor->error_label()->text().contains(QStringLiteral("from 0.1 to 5")));
    EXPECT_EQ(app->slider_value(QStringLiteral("tau")), 1.0);
    QTest::keyClick(editor->line_edit(), Qt::Key_Escape);
    // No event loop is running that would carry out the deferred deletion, so it is delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    EXPECT_EQ(app->slider_value(QStringLiteral("tau")), 1.0);
    EXPECT_EQ(app->redraw_count(), redraws);
}

TEST_F(ValueEditing, FTwoAndADoubleClickOpenTheEditorOverTheSlider)
{
    choose_mode(first_order);
    DoubleSlider* tau = app->slider_registry().at(QStringLiteral("tau"));
    QTest::keyClick(tau, Qt::Key_F2);
    ASSERT_NE(edit.editor(), nullptr);
    EXPECT_EQ(edit.editor()->line_edit()->text(), QStringLiteral("1"));
    edit.editor()->cancel();
    // Clears the first editor away before the double-click, so that the editor found next belongs
    // to K.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DoubleSlider* gain = app->slider_registry().at(QStringLiteral("K"));
    QTest::mouseDClick(gain, Qt::LeftButton, {}, gain->rect().center());
    ASSERT_NE(edit.editor(), nullptr);
    EXPECT_EQ(edit.editor()->line_edit()->accessibleName(), QStringLiteral("Value of Static Gain (K)"));
}

// With the panel scrolled down to the characteristics, the editor still opens over its
// slider, brought back into view, not over the menu bar half off the window.
TEST_F(ValueEditing, OpensOverItsSliderScrolledBackIntoView)
{
    root.resize(1024, 600);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    choose_mode(second_order);
    // Five pins lengthen the panel, so that at a window height of 600 it has something to scroll.
    pin_zetas({0.1, 0.4, 0.7, 1.0, 2.0});
    app->set_characteristics_shown(true);
    QCoreApplication::processEvents();
    auto* scroller = root.findChild<QScrollArea*>(QStringLiteral("panel_scroller"));
    ASSERT_NE(scroller, nullptr);
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    DoubleSlider* zeta = app->slider_registry().at(QStringLiteral("zeta"));
    // The starting condition of the test: a negative y puts the slider's top above the visible
    // part. Without it, the checks below could pass with nothing having been scrolled.
    ASSERT_LT(zeta->mapTo(scroller->viewport(), QPoint(0, 0)).y(), 0) << "not scrolled out of view";
    ValueEditor* editor = edit.open_editor(QStringLiteral("zeta"));
    ASSERT_NE(editor, nullptr);
    // Measured after open_editor, because opening scrolls the panel and moves the slider within
    // the window.
    const QRect on_screen(zeta->mapTo(&root, QPoint(0, 0)), zeta->size());
    EXPECT_TRUE(scroller->viewport()->rect().contains(QRect(zeta->mapTo(scroller->viewport(), QPoint(0, 0)), zeta->size())));
    EXPECT_TRUE(root.rect().contains(editor->geometry()));
    EXPECT_TRUE(editor->geometry().intersects(on_screen));
}

}  // namespace
}  // namespace quorvane
