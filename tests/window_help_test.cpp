// SPDX-License-Identifier: GPL-3.0-or-later
// Help inside the window: tooltips on every slider and the selector, the Quick Guide, and a
// mode selector that a stray mouse wheel cannot change.
#include "app_fixture.h"
#include "window/double_slider.h"
#include "lesson/mode_catalogue.h"
#include "window/quick_guide.h"
#include "plot/plot_canvas.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QAbstractScrollArea>
#include <QWheelEvent>
#include <QTest>
#include <QScreen>

namespace quorvane::testing {
namespace {

using WindowHelp = AppFixture;

// Compares the help texts of a live window with the mode catalogue, then checks the guide's dialog
// and the handling of the mouse wheel. Because the text tests loop over the catalogue, a mode or
// slider added there is covered without a change here. The guide is opened through its action and
// looked up by object name, which also shows how many exist. Wheel tests send made-up events
// through turn_wheel, and what a turn does depends on focus and on whether a scroll of the panel
// is still under way.
TEST_F(WindowHelp, EverySliderAndItsCaptionExplainTheParameterAndItsRange)
{
    for (const Mode& mode : mode_catalogue()) {
        choose_mode(mode.name);
        for (const SliderDefinition& definition : all_sliders(mode)) {
            SCOPED_TRACE(mode.name.toStdString() + " / " + definition.key.toStdString());
            DoubleSlider* slider = app->slider_registry().at(definition.key);
            auto* caption = slider->parentWidget()->findChild<QLabel*>();
            // Confirms that the label found is this slider's caption before their tooltips are
            // compared.
            ASSERT_EQ(caption->buddy(), slider);
            const QString tip = slider->toolTip();
            EXPECT_EQ(caption->toolTip(), tip);
            // The closing parenthesis is left out, so other text may follow the maximum inside it.
            // For ζ the piece searched for is " (0 to 2".
            const QString range = QStringLiteral(" (%1 to %2").arg(definition.minimum).arg(definition.maximum);
            EXPECT_TRUE(tip.contains(range)) << tip.toStdString();
            // Counts from the "): " separator to the end. Its three characters are included, so
            // more than 20 means at least 18 characters of explanation.
            EXPECT_GT(tip.size() - tip.indexOf(QStringLiteral("): ")), 20) << tip.toStdString();
        }
    }
    choose_mode(second_order);
    EXPECT_EQ(app->slider_registry().at("zeta")->toolTip(),
              QStringLiteral("Damping ratio ζ (0 to 2): 0 oscillates forever, 1 is critical damping, above 1 no "
                             "overshoot."));
}

TEST_F(WindowHelp, SelectorTooltipDescribesEveryMode)
{
    const QStringList lines = app->mode_selector()->toolTip().split('\n');
    // One heading line comes before the modes, hence the extra 1 here and the shifted index in the
    // loop.
    ASSERT_EQ(lines.size(), qsizetype(mode_catalogue().size()) + 1);
    for (std::size_t i = 0; i < mode_catalogue().size(); ++i) {
        const Mode& mode = mode_catalogue()[i];
        EXPECT_TRUE(lines[qsizetype(i) + 1].contains(mode.description)) << mode.name.toStdString();
        EXPECT_EQ(app->mode_selector()->itemData(int(i), Qt::ToolTipRole).toString(), mode.description);
    }
}

TEST_F(WindowHelp, QuickGuideOpensOneNonModalWindowWithSelectableTextCoveringTheProgram)
{
    QMenu* help = app->help_menu();
    const QList<QAction*> actions = help->actions();
    // The guide is taken as the entry before the last, so the menu needs at least two for that
    // index to be valid.
    ASSERT_GE(actions.size(), 2);
    QAction* guide_action = actions[actions.size() - 2];  // About stays last
    EXPECT_EQ(guide_action->text().remove('&'), QStringLiteral("Quick Guide"));
    EXPECT_EQ(guide_action->shortcut(), QKeySequence(Qt::Key_F1));

    root.show();
    guide_action->trigger();
    // The second trigger must bring back the dialog already open; a second one would show up in
    // the count below.
    guide_action->trigger();
    const QList<QDialog*> guides = root.findChildren<QDialog*>(QStringLiteral("quick_guide"));
    ASSERT_EQ(guides.size(), 1);
    EXPECT_TRUE(guides[0]->isVisible());
    EXPECT_FALSE(guides[0]->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* text = guides[0]->findChild<QTextBrowser*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->accessibleName(), QStringLiteral("Quick Guide"));
    EXPECT_TRUE(text->textInteractionFlags().testFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));

    // Plain text has the markup removed, so a topic is matched as the reader sees it even where
    // formatting splits it.
    const QString plain = text->toPlainText();
    for (const char* topic :
         {"Zero Order", "First Order", "Second Order", "Resonance", "1τ, 2τ, 3τ", "63.2 %", "UNDERDAMPED",
          "0.65 ≤ ζ ≤ 0.85", "CRITICALLY", "OVERDAMPED", "Settling Time (2 %)", "√(1 − 2ζ²)", "Structural Limit",
          "Page Up", "F11", "Ctrl+0", "cursor", "−atan2(2ζr, 1 − r²)", "Pin Current Curve", "seventh drops the oldest",
          "Rise time", "from 10 % to 90 % of K", "K·(1 + 10−9)", "Q = 1/(2ζ)", "Mpeak/√2", "Save Plot As", "CSV",
          "--render", "--metrics", "Exit status"}) {
        EXPECT_TRUE(plain.contains(QString::fromUtf8(topic))) << topic;
    }
}

// A window that fills the screen leaves no room beside it: the guide then covers the panel
// and never the plot, with the pole map shown or not.
TEST_F(WindowHelp, QuickGuideOverTheWindowCoversThePanelNotThePlot)
{
    const QRect screen = root.screen()->availableGeometry();
    root.setGeometry(screen);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    for (const bool map : {false, true}) {
        app->set_pole_map_shown(map);
        QCoreApplication::processEvents();
        // Deleted at once and not by deleteLater, so that findChild below cannot return the guide
        // placed for the previous layout.
        if (auto* old = root.findChild<QDialog*>(QStringLiteral("quick_guide"))) {
            delete old;
        }
        // Action and dialog share one object name, and the type given to findChild tells them
        // apart.
        root.findChild<QAction*>(QStringLiteral("quick_guide"))->trigger();
        auto* guide = root.findChild<QDialog*>(QStringLiteral("quick_guide"));
        ASSERT_NE(guide, nullptr);
        const QWidget* plot = app->plot_canvas();
        // Converted to screen coordinates, because the frame geometry of a separate window is
        // given in those.
        const QRect plot_area(plot->mapToGlobal(QPoint(0, 0)), plot->size());
        EXPECT_FALSE(guide->frameGeometry().intersects(plot_area)) << "map " << map;
        // Keeps the guide from avoiding the plot merely by shrinking to an unreadable strip.
        EXPECT_GE(guide->width(), 200) << "map " << map;
    }
}

void turn_wheel(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user.
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Delivered before the call returns, so callers can check the result right away. A wheel event
    // the widget ignores is passed on to its parent.
    QApplication::sendEvent(widget, &wheel);
}

TEST_F(WindowHelp, WheelChangesTheModeOnlyWhenTheSelectorHasFocus)
{
    root.show();
    app->set_slider_value("K", 3.0);
    const int redraws = app->redraw_count();
    QComboBox* selector = app->mode_selector();
    // With Qt::WheelFocus the turn itself would give the selector focus, and the rule that it
    // needs focus first would have no effect.
    EXPECT_NE(selector->focusPolicy(), Qt::WheelFocus);

    // Puts the focus on a slider, so the selector certainly lacks it when the wheel turns.
    app->slider_registry().at("tau")->setFocus();
    turn_wheel(selector);
    EXPECT_EQ(app->current_mode(), first_order);
    EXPECT_EQ(selector->currentText(), first_order);
    EXPECT_EQ(app->slider_value("K"), 3.0);
    EXPECT_EQ(app->redraw_count(), redraws);

    // A slider still takes the wheel without focus.
    DoubleSlider* tau = app->slider_registry().at("tau");
    const double before = tau->value();
    turn_wheel(tau);
    EXPECT_NE(tau->value(), before);

    selector->setFocus();
    if (selector->hasFocus()) {  // focus needs an active window on some platforms
        turn_wheel(selector);
        // One notch down selects the next entry, which takes the selector from first to second
        // order.
        EXPECT_EQ(app->current_mode(), second_order);
    }
}

// Scrolling the panel with the wheel brings sliders under the pointer: the turns that follow
// go on scrolling it and leave the sliders where they were.
TEST_F(WindowHelp, WheelScrollingThePanelMovesNoSliderItPassesOver)
{
    // A height of 520 leaves the panel taller than its viewport, so that there is something to
    // scroll.
    root.resize(1000, 520);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    auto* scroller = root.findChild<QAbstractScrollArea*>(QStringLiteral("panel_scroller"));
    ASSERT_NE(scroller, nullptr);
    root.setFocus();
    DoubleSlider* tau = app->slider_registry().at("tau");
    const double before = tau->value();

    // This turn starts the scroll. The one over tau follows at once and counts as part of it, so
    // the slider must not take it.
    turn_wheel(scroller->viewport());
    turn_wheel(tau);
    EXPECT_EQ(tau->value(), before);

    // The pause has to outlast the time within which turns count as one scroll; with a shorter
    // wait, tau would still refuse the next turn.
    QTest::qWait(700);  // a new scroll: a first turn over a slider moves it
    turn_wheel(tau);
    EXPECT_NE(tau->value(), before);
}

}  // namespace
}  // namespace quorvane::testing
