// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's captions remember the sizes of the texts they measured: a remembered size is
// always the one QLabel gives for the label as it is now, whatever was measured before, and a
// panel rebuilt after other modes and slider moves lays out as a fresh window's.
#include "app_fixture.h"
#include "window/caption_label.h"
#include "window/double_slider.h"
#include "window/panel_splitter.h"
#include "lesson/mode_catalogue.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::testing {
namespace {

struct LabelCase {
    const char* name;
    QString text;
    std::function<void(QLabel&)> setup;  // applied after the caption was measured as made
    // QLabel keeps the size hints it had before this change (it only updates them on a
    // change of text, font, margins, alignment or wrapping), so only a label made so is sized
    // afresh: its size hints are compared on such a label alone.
    bool qlabel_keeps_hints = false;
};

QFont bold_font(int points)
{
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(true);
    return font;
}

const std::vector<LabelCase> label_cases{
    {"caption", QStringLiteral("Damping Ratio (ζ)"), [](QLabel&) {}},
    {"long_text", QStringLiteral("Graph Settings (Fixed Axes) with enough words to wrap in a narrow pane"),
     [](QLabel&) {}},
    {"font", QStringLiteral("Natural Freq (ωn)"), [](QLabel& label) { label.setFont(bold_font(16)); }},
    {"text", QStringLiteral("Static Gain (K)"),
     [](QLabel& label) { label.setText(QStringLiteral("Time Constant (τ) and a few more words")); }},
    {"margins", QStringLiteral("Frequency Ratio Max"),
     [](QLabel& label) {
         label.setContentsMargins(3, 4, 5, 6);
         label.setMargin(2);
         label.setIndent(7);
     }},
    {"alignment", QStringLiteral("Magnification Max over words"),
     [](QLabel& label) { label.setAlignment(Qt::AlignHCenter | Qt::AlignBottom); }},
    {"direction", QStringLiteral("Amplitude Axis (Y Max)"),
     [](QLabel& label) { label.setLayoutDirection(Qt::RightToLeft); }},
    {"limits", QStringLiteral("Time Axis (X Max)"),
     [](QLabel& label) {
         label.setMinimumWidth(120);
         label.setMaximumWidth(300);
     },
     true},
    {"frame", QStringLiteral("System Parameters"), [](QLabel& label) { label.setFrameStyle(QFrame::Box); }},
    {"unwrapped", QStringLiteral("Graph Settings (Fixed Axes)"), [](QLabel& label) { label.setWordWrap(false); }},
    {"rich_text", QStringLiteral("Static Gain (K)"),
     [](QLabel& label) { label.setText(QStringLiteral("<b>Static</b> Gain with <i>rich</i> words")); }},
    {"mnemonic", QStringLiteral("&Gain of the system"), [](QLabel& label) { label.setBuddy(&label); }},
    {"selectable", QStringLiteral("Damping Ratio (ζ) selectable"),
     [](QLabel& label) { label.setTextInteractionFlags(Qt::TextSelectableByMouse); }, true},
};

class CaptionSizes : public ::testing::TestWithParam<LabelCase> {};

const std::vector<int> widths{0, 20, 60, 90, 150, 400};

void expect_same_sizes(const QLabel& caption, const QLabel& plain, bool with_hints = true)
{
    // Twice: the second time from memory where the label allows it.
    for (int round = 0; round < 2; ++round) {
        const std::pair<QSize, QSize> hints{caption.sizeHint(), caption.minimumSizeHint()};
        if (with_hints) {
            EXPECT_EQ(hints, std::make_pair(plain.sizeHint(), plain.minimumSizeHint())) << round;
        }
        EXPECT_EQ(caption.hasHeightForWidth(), plain.hasHeightForWidth()) << round;
        for (const int width : widths) {
            EXPECT_EQ(caption.heightForWidth(width), plain.heightForWidth(width)) << "width " << width << ", " << round;
        }
    }
}

// Measured as made, then changed: every size is QLabel's for the label as it is now; and a
// caption made in that state at once, the same text measured before in another state, too.
TEST_P(CaptionSizes, AreQLabelsForTheLabelAsItIsNow)
{
    const LabelCase& c = GetParam();
    CaptionLabel caption(c.text);
    QLabel plain(c.text);
    plain.setWordWrap(true);
    for (QLabel* label : {static_cast<QLabel*>(&caption), &plain}) {
        label->setFont(QFont(QStringLiteral("Arial"), 11));
        (void)label->minimumSizeHint();
        for (const int width : widths) {
            (void)label->heightForWidth(width);
        }
        c.setup(*label);
    }
    expect_same_sizes(caption, plain, !c.qlabel_keeps_hints);

    CaptionLabel later(c.text);
    QLabel later_plain(c.text);
    later_plain.setWordWrap(true);
    for (QLabel* label : {static_cast<QLabel*>(&later), &later_plain}) {
        label->setFont(QFont(QStringLiteral("Arial"), 11));
        c.setup(*label);
    }
    expect_same_sizes(later, later_plain);
}

INSTANTIATE_TEST_SUITE_P(Labels, CaptionSizes, ::testing::ValuesIn(label_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where every widget of the panel sits, with its text, for two windows to compare.
std::vector<std::string> panel_geometry(UniversalSystemApp& app)
{
    std::vector<std::string> rows;
    for (QWidget* widget : app.panel()->parentWidget()->parentWidget()->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(app.main_window())) {
            continue;
        }
        const QRect area(widget->mapTo(app.main_window(), QPoint(0, 0)), widget->size());
        auto* label = qobject_cast<QLabel*>(widget);
        rows.push_back(std::string(widget->metaObject()->className()) + " " +
                       (label != nullptr ? label->text().toStdString() : std::string()) + " " +
                       std::to_string(area.x()) + "," + std::to_string(area.y()) + " " +
                       std::to_string(area.width()) + "x" + std::to_string(area.height()));
    }
    return rows;
}

void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

struct ModeCycle {
    const char* name;
    int panel_width;  // narrow enough to wrap the captions, or the start-up split
    std::vector<QString> modes;  // chosen in turn; the last is compared with a fresh window's
};

class CaptionsAfterModes : public ::testing::TestWithParam<ModeCycle> {};

// Mode A, then B with its sliders moved, then A again: the panel, the scene and the text are
// those of a fresh window that chose A once.
TEST_P(CaptionsAfterModes, LayOutAsAFreshWindow)
{
    const ModeCycle& c = GetParam();
    const auto shown = [&c](QMainWindow& root, UniversalSystemApp& app) {
        root.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&root));
        if (c.panel_width > 0) {
            const int total = app.panel_splitter()->sizes().value(0) + app.panel_splitter()->sizes().value(1);
            app.panel_splitter()->setSizes({c.panel_width, total - c.panel_width});
        }
        settle();
    };
    const auto choose = [](UniversalSystemApp& app, const QString& mode) {
        const int index = app.mode_selector()->findText(mode);
        app.mode_selector()->setCurrentIndex(index);
        emit app.mode_selector()->activated(index);
        settle();
    };

    QMainWindow cycled_root;
    UniversalSystemApp cycled(&cycled_root);
    shown(cycled_root, cycled);
    for (const QString& mode : c.modes) {
        choose(cycled, mode);
        for (const auto& [key, slider] : cycled.slider_registry()) {
            slider->set_value(slider->minimum_value() + 0.3 * (slider->maximum_value() - slider->minimum_value()));
        }
        settle();
    }
    choose(cycled, c.modes.back());
    const std::vector<std::string> cycled_panel = panel_geometry(cycled);
    cycled_root.hide();

    QMainWindow fresh_root;
    UniversalSystemApp fresh(&fresh_root);
    shown(fresh_root, fresh);
    choose(fresh, c.modes.back());
    EXPECT_EQ(cycled_panel, panel_geometry(fresh));
    EXPECT_EQ(cycled.last_scene(), fresh.last_scene());
    EXPECT_EQ(cycled.info_text(), fresh.info_text());
    EXPECT_EQ(cycled.slider_values(), fresh.slider_values());
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, CaptionsAfterModes,
    ::testing::Values(ModeCycle{"start_up_split", 0, {second_order, resonance, second_order}},
                      ModeCycle{"narrow_panel", 150, {first_order, zero_order, second_order, first_order}},
                      ModeCycle{"every_mode", 0, {zero_order, first_order, second_order, resonance, zero_order}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a caption must wrap, it breaks outside parentheses: it looks and measures as QLabel
// does with the line break put there by hand. A caption that fits, or whose group would not,
// is QLabel's own.
struct GroupCase {
    const char* name;
    QString text;
    QString wide_as;  // the label is as wide as this text, plus 2 px
    QString shown;    // what QLabel is given to draw the same
    bool keep = true;
};

class CaptionGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(CaptionGroups, BreakOutsideParentheses)
{
    const GroupCase& c = GetParam();
    CaptionLabel caption(c.text);
    caption.keep_groups_together(c.keep);
    QLabel plain(c.shown);
    plain.setWordWrap(true);
    const int width = QFontMetrics(QFont(QStringLiteral("Arial"), 11)).horizontalAdvance(c.wide_as) + 2;
    for (QLabel* label : {static_cast<QLabel*>(&caption), &plain}) {
        label->setFont(QFont(QStringLiteral("Arial"), 11));
        label->resize(width, label->heightForWidth(width));
    }
    EXPECT_EQ(caption.heightForWidth(width), plain.heightForWidth(width));
    EXPECT_EQ(caption.grab().toImage(), plain.grab().toImage());
    EXPECT_EQ(caption.text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, CaptionGroups,
    ::testing::Values(
        GroupCase{"group_whole", "Amplitude Axis (Y Max)", "Amplitude Axis (Y", "Amplitude Axis\n(Y Max)"},
        GroupCase{"symbol_with_name", "Damping Ratio (ζ)", "Damping Ratio", "Damping\nRatio (ζ)"},
        GroupCase{"heading", "Graph Settings (Fixed Axes)", "Graph Settings (Fixed", "Graph Settings\n(Fixed Axes)"},
        GroupCase{"fits", "Damping Ratio (ζ)", "Damping Ratio (ζ)", "Damping Ratio (ζ)"},
        GroupCase{"group_too_wide", "Graph Settings (Fixed Axes)", "(Fixed", "Graph Settings (Fixed Axes)"},
        GroupCase{"off", "Amplitude Axis (Y Max)", "Amplitude Axis (Y", "Amplitude Axis (Y Max)", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
