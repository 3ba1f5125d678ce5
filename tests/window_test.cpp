// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "plot/plot_canvas.h"
#include "window/double_slider.h"
#include "lesson/mode_catalogue.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <gmock/gmock.h>

namespace quorvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

/// The panel as a user reads it, top to bottom: headings, "---" for the
/// separator, and "caption [min, max] = value" for each slider.
std::vector<std::string> panel_rows(const UniversalSystemApp& app)
{
    std::vector<std::string> rows;
    QLayout* layout = app.panel()->layout();
    // Expects every layout item to hold a widget; a bare spacer would give null here and crash on
    // the next lookups.
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        // findChild looks at descendants and not at the widget itself, so a heading counts as one
        // only when its label sits inside a row widget. A slider row holds a label too, which is
        // why the slider decides first; a row with neither is the separator.
        auto* slider = widget->findChild<DoubleSlider*>();
        auto* label = widget->findChild<QLabel*>();
        if (slider == nullptr && label != nullptr) {
            rows.push_back(label->text().toStdString());
        } else if (slider != nullptr) {
            const QString caption = widget->findChild<QLabel*>()->text();
            // arg prints a double in its short form, so a value of 1.0 reads "1" and 2.50 reads
            // "2.5"; the expected rows are written the same way.
            rows.push_back(QStringLiteral("%1 [%2, %3] = %4")
                               .arg(caption)
                               .arg(slider->minimum_value())
                               .arg(slider->maximum_value())
                               .arg(slider->value())
                               .toStdString());
        } else {
            rows.push_back("---");
        }
    }
    return rows;
}

using WindowTest = AppFixture;

TEST_F(WindowTest, StartsInFirstOrderWithItsPanelAndPlot)
{
    EXPECT_EQ(root.windowTitle(), QStringLiteral("Quorvane"));
    EXPECT_EQ(root.size(), QSize(1100, 800));
    EXPECT_EQ(app->current_mode(), first_order);
    EXPECT_EQ(app->mode_selector()->currentText(), first_order);
    QStringList items;
    for (int i = 0; i < app->mode_selector()->count(); ++i) items << app->mode_selector()->itemText(i);
    EXPECT_EQ(items, QStringList({"Zero Order", "First Order", "Second Order", "Resonance (Freq Response)"}));
    EXPECT_THAT(panel_rows(*app),
                ElementsAre("Graph Settings (Fixed Axes)", "Time Axis (X Max) [2, 50] = 10",
                            "Amplitude Axis (Y Max) [2, 10] = 2.5", "---", "System Parameters",
                            "Static Gain (K) [0.1, 5] = 1", "Time Constant (τ) [0.1, 5] = 1"));
    EXPECT_EQ(app->last_scene().title, QStringLiteral("First Order (τ=1.00s)"));
    // Construction rebuilds the panel, which draws twice.
    EXPECT_EQ(app->redraw_count(), 2);
}

// One mode and the rows panel_rows must return right after switching to it.
struct PanelCase {
    QString mode;
    std::vector<std::string> rows;
};

class PanelRebuild : public AppFixture, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelRebuild, HoldsExactlyTheModesSlidersAtTheirInitialValues)
{
    const PanelCase& c = GetParam();
    // Move every slider first: the rebuild must reset them and leave nothing behind.
    for (const auto& [key, slider] : app->slider_registry()) {
        slider->set_value(slider->maximum_value());
    }
    // Counted after the sliders have moved, so that draws caused by those moves stay out of the
    // difference checked at the end.
    const int before = app->redraw_count();
    choose_mode(c.mode);
    EXPECT_EQ(app->current_mode(), c.mode);
    EXPECT_THAT(panel_rows(*app), ElementsAreArray(c.rows));
    // panel_rows sees only what is in the layout. Counting direct children also catches an old row
    // that has left the layout but still belongs to the panel.
    EXPECT_EQ(app->panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), qsizetype(c.rows.size()));
    // A registry entry left over from the previous mode, or a slider never registered, would make
    // these two counts differ.
    EXPECT_EQ(app->slider_registry().size(), size_t(app->panel()->findChildren<DoubleSlider*>().size()));
    EXPECT_EQ(app->redraw_count() - before, 2);
}

// Rows that several modes share. The two axis rows serve the three time-based modes; resonance has
// axes of its own.
const std::string graph_heading = "Graph Settings (Fixed Axes)";
const std::string parameter_heading = "System Parameters";
const std::string time_axis = "Time Axis (X Max) [2, 50] = 10";
const std::string amplitude_axis = "Amplitude Axis (Y Max) [2, 10] = 2.5";

// The same caption can carry another range and start in another mode: static gain runs to 10 and
// starts at 2 in zero order, but runs to 5 and starts at 1 elsewhere. Test names may hold only
// letters, digits and underscores, so the last argument cuts the mode name at its first space,
// turning "Resonance (Freq Response)" into "Resonance"; the first words must therefore stay
// unique.
INSTANTIATE_TEST_SUITE_P(
    Modes, PanelRebuild,
    ::testing::Values(
        PanelCase{zero_order,
                  {graph_heading, time_axis, amplitude_axis, "---", parameter_heading, "Static Gain (K) [0.1, 10] = 2"}},
        PanelCase{first_order,
                  {graph_heading, time_axis, amplitude_axis, "---", parameter_heading, "Static Gain (K) [0.1, 5] = 1",
                   "Time Constant (τ) [0.1, 5] = 1"}},
        PanelCase{second_order,
                  {graph_heading, time_axis, amplitude_axis, "---", parameter_heading, "Static Gain (K) [0.1, 5] = 1",
                   "Natural Freq (ωn) [0.5, 10] = 3", "Damping Ratio (ζ) [0, 2] = 0.4"}},
        PanelCase{resonance,
                  {graph_heading, "Frequency Ratio Max [1.5, 5] = 2.5", "Magnification Max [2, 20] = 5", "---",
                   parameter_heading, "Static Gain (K) [0.1, 5] = 1", "Damping Ratio (ζ) [0.01, 1] = 0.1"}}),
    [](const auto& info) { return info.param.mode.left(info.param.mode.indexOf(' ')).toStdString(); });

TEST_F(WindowTest, ChoosingTheCurrentModeAgainResetsItsSliders)
{
    choose_mode(second_order);
    app->set_slider_value("K", 3.5);
    // The second line of the text lists the values; it proves the change arrived before the reset
    // is tested.
    EXPECT_EQ(app->info_text().split('\n').at(1), QStringLiteral("K=3.50, ωn=3.00, ζ=0.40"));
    // A combo box does not report an index change when the same entry is picked again, so a
    // rebuild tied to that signal alone would leave K at 3.5.
    choose_mode(second_order);
    EXPECT_EQ(app->slider_value("K"), 1.0);
}

TEST_F(WindowTest, EverySliderChangeRedrawsAtOnce)
{
    const int before = app->redraw_count();
    app->set_slider_value("tau", 2.0);
    // No events are processed in between, so the draw has to happen inside the call, and exactly
    // once: a second draw would fail as well.
    EXPECT_EQ(app->redraw_count(), before + 1);
    EXPECT_EQ(app->last_scene().title, QStringLiteral("First Order (τ=2.00s)"));
    EXPECT_EQ(app->info_text(), QStringLiteral("Form: τ(dy/dt) + y = Kx\nK = 1.00, τ = 2.00 s"));
    EXPECT_EQ(app->info_label()->text(), app->info_text());
}

TEST_F(WindowTest, RedrawWithAMissingSliderLeavesPlotAndTextUntouched)
{
    app->set_slider_value("K", 2.0);
    // Scene and text are held as copies, so they keep the state from before the sliders go. K was
    // moved to 2 first, so this state also differs from that of a fresh panel.
    const PlotScene scene = app->last_scene();
    const QString info = app->info_text();
    const int before = app->redraw_count();

    // First order needs four sliders. With none, and then with only t_max and K back, every
    // attempt to draw must stop before it touches the scene, the text or the counter. The new
    // values 20 and 4 differ from the old ones, so a draw made too early would be visible.
    app->clear_sliders();
    app->update_plot();
    app->create_slider("Time Axis (X Max)", "t_max", 2.0, 50.0, 20.0);
    app->create_slider("Static Gain (K)", "K", 0.1, 5.0, 4.0);

    EXPECT_EQ(app->redraw_count(), before);
    EXPECT_EQ(app->last_scene(), scene);
    EXPECT_EQ(app->info_text(), info);
    EXPECT_EQ(app->info_label()->text(), info);
}

TEST_F(WindowTest, FontsAreTheOnesAsked)
{
    // QFontInfo describes the font the system really found, not the one requested, so a missing
    // fixed-pitch family with a proportional substitute fails here.
    EXPECT_TRUE(QFontInfo(app->info_label()->font()).fixedPitch());
    EXPECT_EQ(app->info_label()->font().pointSize(), 12);
    for (const auto& [key, slider] : app->slider_registry()) {
        EXPECT_FALSE(slider->accessibleName().isEmpty()) << key.toStdString();
        // The object name repeats the registry key, so a slider found by either route is the same
        // one.
        EXPECT_EQ(slider->objectName(), key);
    }
}

TEST_F(WindowTest, HelpAboutShowsTheAboutBox)
{
    // Help is the last menu of the bar; About is its last command.
    QMenu* help = root.menuBar()->actions().constLast()->menu();
    ASSERT_NE(help, nullptr);
    // The ampersand only marks the keyboard shortcut in a menu text, so it is removed before
    // comparing.
    EXPECT_EQ(help->title().remove('&'), QStringLiteral("Help"));
    ASSERT_FALSE(help->actions().isEmpty());
    QAction* about = help->actions().constLast();
    EXPECT_EQ(about->text().remove('&'), QStringLiteral("About"));

    QString title;
    QString text;
    // Has to be queued before the trigger, which does not return until the modal box closes. The
    // timer fires in the box's own event loop, copies what is needed and accepts the box. The
    // strings are captured by reference and outlive the call, since it runs while trigger is still
    // on the stack.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    about->trigger();
    EXPECT_EQ(title, QStringLiteral("About"));
    const QStringList lines = text.split('\n');
    // Stops the test on a wrong count, because lines[4] below would otherwise read past the end.
    // Only the start of that fifth line is fixed.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.mid(0, 4), QStringList({"Quorvane", "", "Developed for VARN412", ""}));
    EXPECT_TRUE(lines[4].startsWith("Thanks to: "));
}

}  // namespace
}  // namespace quorvane::testing
