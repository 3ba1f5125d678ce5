// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom and presentation mode: sizes scale on the canvas and in the panel, nothing else moves,
// and leaving restores what was there before.
#include "app_fixture.h"
#include "canvas_probe.h"
#include "plot/plot_canvas.h"
#include "window/double_slider.h"
#include "lesson/mode_catalogue.h"
#include "window/view_actions.h"

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gmock/gmock.h>

namespace quorvane::testing {
namespace {

// Drives zoom and presentation mode through ViewActions and reads the effect from the canvas, the
// panel's fonts and the window state. The canvas takes the zoom factor in full, while panel fonts
// take only half of its distance from 1. Presentation mode sets a zoom of its own and hands the
// earlier one back on leaving. Tests that compare geometry or pixels show the window first, and
// those that send keys also need it active, so they skip where the platform does not activate
// windows.
struct ViewZoom : AppFixture {
    ViewActions& view() { return *app->view_actions(); }
    PlotCanvas& canvas() { return *app->plot_canvas(); }

    // Returns void because ASSERT macros need that. A failed wait ends this helper, while the
    // calling test carries on.
    void show()
    {
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    }

    // Finds the caption as a label under the slider's parent widget. The font is returned by
    // value, so it can still be compared after a mode change has rebuilt the panel.
    QFont caption_font(const QString& key)
    {
        return app->slider_registry().at(key)->parentWidget()->findChild<QLabel*>()->font();
    }
};

TEST_F(ViewZoom, ActionsSitInTheViewMenuWithTheirShortcuts)
{
    const QList<QAction*> menu = app->view_menu()->actions();
    for (QAction* action : {view().presentation_action, view().zoom_in_action, view().zoom_out_action,
                            view().actual_size_action}) {
        EXPECT_TRUE(menu.contains(action)) << action->text().toStdString();
    }
    // Escape works as a shortcut without a menu entry, and it is enabled only during a
    // presentation.
    EXPECT_FALSE(menu.contains(view().escape_action));
    EXPECT_TRUE(view().presentation_action->isCheckable());
    EXPECT_EQ(view().presentation_action->shortcut(), QKeySequence(Qt::Key_F11));
    // On keyboards where plus is Shift and the equals key, the first sequence lets the user zoom
    // in without Shift.
    EXPECT_EQ(view().zoom_in_action->shortcuts(),
              QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+=")), QKeySequence(QStringLiteral("Ctrl++"))}));
    EXPECT_EQ(view().zoom_out_action->shortcut(), QKeySequence(QStringLiteral("Ctrl+-")));
    EXPECT_EQ(view().actual_size_action->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    EXPECT_EQ(view().escape_action->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST_F(ViewZoom, StepsByAQuarterBetweenItsLimits)
{
    std::vector<double> seen;
    for (int i = 0; i < 8; ++i) {
        view().zoom_in_action->trigger();
        seen.push_back(canvas().zoom());
    }
    // From 1 to 2.5 is six steps of 0.25, so the last two of the eight triggers change nothing.
    EXPECT_THAT(seen, ::testing::ElementsAre(1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.5, 2.5));
    EXPECT_FALSE(view().zoom_in_action->isEnabled());
    view().actual_size_action->trigger();
    EXPECT_EQ(canvas().zoom(), 1.0);
    view().zoom_out_action->trigger();
    EXPECT_EQ(canvas().zoom(), 0.75);
    EXPECT_FALSE(view().zoom_out_action->isEnabled());
    // Triggering a disabled action does nothing, so the zoom stays at its lower limit.
    view().zoom_out_action->trigger();
    EXPECT_EQ(canvas().zoom(), 0.75);
    EXPECT_TRUE(view().zoom_in_action->isEnabled());
    // Off-grid requests land on the nearest step.
    view().set_zoom(1.3);
    // 1.3 is 5.2 quarters, which rounds to 5 quarters, or 1.25.
    EXPECT_EQ(canvas().zoom(), 1.25);
}

TEST_F(ViewZoom, ScalesSizesButNotTheSceneThePlotBoxOrTheRedraws)
{
    show();
    choose_mode(resonance);
    const PlotScene scene = app->last_scene();
    const QString info = app->info_text();
    // Taken after the mode change, so that any later increase would come from the zoom. Zooming
    // has to restyle the existing plot without computing the curves again.
    const int redraws = app->redraw_count();
    const QRect box = canvas().axisRect()->rect();
    const double trace_width = canvas().graph(0)->pen().widthF();
    const int tick_font = canvas().xAxis->tickLabelFont().pixelSize();

    view().set_zoom(2.0);
    EXPECT_EQ(app->last_scene(), scene);
    EXPECT_EQ(app->info_text(), info);
    EXPECT_EQ(app->redraw_count(), redraws);
    // The box gives way only where the larger tick labels and captions need the room.
    EXPECT_TRUE(box.contains(canvas().axisRect()->rect()));
    // Tick labels and axis captions sit at the left and bottom, so the box gives way on those
    // sides and its top right corner stays put.
    EXPECT_EQ(canvas().axisRect()->rect().topRight(), box.topRight());
    EXPECT_DOUBLE_EQ(canvas().graph(0)->pen().widthF(), 2.0 * trace_width);
    // Pixel sizes are whole numbers, so rounding may put the doubled size one pixel off.
    EXPECT_NEAR(canvas().xAxis->tickLabelFont().pixelSize(), 2 * tick_font, 1);
    EXPECT_NEAR(canvas().legend->font().pixelSize(), 2 * tick_font, 1);

    // A slider move while zoomed draws the new scene at the zoom.
    app->set_slider_value("zeta", 0.3);
    // A redraw sets the pens up again, so the width must be scaled then as well and not only when
    // the zoom changes.
    EXPECT_DOUBLE_EQ(canvas().graph(0)->pen().widthF(), 2.0 * trace_width);
    view().set_zoom(1.0);
    EXPECT_EQ(canvas().axisRect()->rect(), box);
}

TEST_F(ViewZoom, BackAtActualSizeThePlotIsPixelForPixelAsBefore)
{
    show();
    choose_mode(second_order);
    const QImage before = grab_canvas(canvas());
    view().set_zoom(2.5);
    const QImage zoomed = grab_canvas(canvas());
    // Makes sure the zoom changed the picture at all; otherwise the comparison at the end would
    // prove nothing.
    EXPECT_NE(zoomed, before);
    // Passes through 2.25 on the way back to 1, so scaling that built up from one zoom to the next
    // would leave changed pixels.
    view().zoom_out_action->trigger();
    view().actual_size_action->trigger();
    EXPECT_EQ(grab_canvas(canvas()), before);
}

TEST_F(ViewZoom, PanelFontsScaleByHalfTheZoomAcrossModeChanges)
{
    const QFont caption = caption_font("K");
    const QFont info = app->info_label()->font();
    view().set_zoom(1.75);
    // Half the distance from 1: a zoom of 1.75 gives 1 + 0.75 / 2 = 1.375.
    EXPECT_DOUBLE_EQ(caption_font("K").pointSizeF(), caption.pointSizeF() * 1.375);
    EXPECT_DOUBLE_EQ(app->info_label()->font().pointSizeF(), info.pointSizeF() * 1.375);
    // QFontInfo describes the font really in use, so this also notices when a scaled request is
    // met with a proportional font.
    EXPECT_TRUE(QFontInfo(app->info_label()->font()).fixedPitch());
    // A rebuilt panel comes up at the same scale.
    choose_mode(second_order);
    // The K caption serves as the yardstick for ζ too, since both captions start from the same
    // size.
    EXPECT_DOUBLE_EQ(caption_font("zeta").pointSizeF(), caption.pointSizeF() * 1.375);
    view().set_zoom(0.75);
    // Below 1 the same rule shrinks the text: 1 - 0.25 / 2 = 0.875.
    EXPECT_DOUBLE_EQ(caption_font("zeta").pointSizeF(), caption.pointSizeF() * 0.875);
    view().set_zoom(1.0);
    EXPECT_EQ(caption_font("zeta"), caption);
    EXPECT_EQ(app->info_label()->font().pointSize(), 12);
}

TEST_F(ViewZoom, PresentationGoesFullScreenAt175AndLeavingRestoresGeometryAndZoom)
{
    root.setGeometry(70, 90, 1100, 800);
    show();
    // A zoom other than 1, so that restoring it can be told from a plain reset to actual size.
    view().set_zoom(1.25);
    // Read once the window is exposed, because the window system may place it differently from
    // what setGeometry asked.
    const QRect geometry = root.geometry();

    view().presentation_action->trigger();
    EXPECT_TRUE(view().presenting());
    EXPECT_TRUE(root.isFullScreen());
    EXPECT_EQ(canvas().zoom(), ViewActions::presentation_zoom);
    EXPECT_TRUE(view().escape_action->isEnabled());
    view().zoom_in_action->trigger();  // zooming while presenting is allowed, and forgotten on leaving

    view().presentation_action->trigger();  // F11 again
    EXPECT_FALSE(view().presenting());
    EXPECT_FALSE(root.isFullScreen());
    EXPECT_FALSE(view().presentation_action->isChecked());
    EXPECT_EQ(root.geometry(), geometry);
    EXPECT_EQ(canvas().zoom(), 1.25);
    EXPECT_FALSE(view().escape_action->isEnabled());
}

TEST_F(ViewZoom, EscapeLeavesPresentationAndOnlyThen)
{
    show();
    const QRect geometry = root.geometry();
    view().escape_action->trigger();  // disabled: nothing happens
    EXPECT_FALSE(root.isFullScreen());
    view().set_presentation(true);
    // Starting the presentation from code must tick the menu entry too, or the next F11 would
    // toggle from the wrong state.
    EXPECT_TRUE(view().presentation_action->isChecked());
    view().escape_action->trigger();
    EXPECT_FALSE(view().presenting());
    EXPECT_FALSE(view().presentation_action->isChecked());
    EXPECT_EQ(root.geometry(), geometry);
    EXPECT_EQ(canvas().zoom(), 1.0);
}

TEST_F(ViewZoom, KeysReachTheActionsThroughTheWindow)
{
    show();
    root.activateWindow();
    if (!QTest::qWaitForWindowActive(&root)) GTEST_SKIP() << "the platform activates no window";
    // Puts the focus on a panel control, so the test shows that the shortcuts work from there and
    // not only from the canvas.
    app->mode_selector()->setFocus();
    QTest::keyClick(&root, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(canvas().zoom(), 1.25);
    QTest::keyClick(&root, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(canvas().zoom(), 1.0);
    QTest::keyClick(&root, Qt::Key_F11);
    EXPECT_TRUE(view().presenting());
    EXPECT_EQ(canvas().zoom(), 1.75);
    QTest::keyClick(&root, Qt::Key_Escape);
    EXPECT_FALSE(view().presenting());
    EXPECT_EQ(canvas().zoom(), 1.0);
}

TEST_F(ViewZoom, WhilePresentingTheFirstEscapeHidesAKeyboardCursorTheNextLeaves)
{
    show();
    root.activateWindow();
    if (!QTest::qWaitForWindowActive(&root)) GTEST_SKIP() << "the platform activates no window";
    view().set_presentation(true);
    canvas().setFocus();
    canvas().show_cursor_at(2.0);
    // The two-stage Escape concerns a cursor placed by keyboard, so that state is confirmed before
    // the key is sent.
    ASSERT_TRUE(canvas().keyboard_cursor_shown());
    QTest::keyClick(&canvas(), Qt::Key_Escape);
    EXPECT_FALSE(canvas().cursor_shown());
    EXPECT_TRUE(view().presenting());
    QTest::keyClick(&canvas(), Qt::Key_Escape);
    EXPECT_FALSE(view().presenting());

    // The same through the window's Escape alone.
    view().set_presentation(true);
    canvas().setFocus();
    canvas().show_cursor_at(2.0);
    // Triggers the action directly, past the canvas's own key handling, so the action itself has
    // to hide the cursor before it leaves.
    view().escape_action->trigger();
    EXPECT_FALSE(canvas().cursor_shown());
    EXPECT_TRUE(view().presenting());
    view().escape_action->trigger();
    EXPECT_FALSE(view().presenting());
}

}  // namespace
}  // namespace quorvane::testing
