// SPDX-License-Identifier: GPL-3.0-or-later
// The left panel zoomed or presenting, on a projector's small screen: every button's text fits
// inside its button, and every label's text is whole, neither cut at the panel's edge nor at
// its own.
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "window/panel_splitter.h"
#include "window/view_actions.h"
#include "window/wrapping_button.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

// Lays the panel out once per row of a table and measures its texts against the space they were
// given. Each row picks mode, zoom, window size, presentation cap and pole map; SetUp fills the
// panel with long content, applies those settings and lets the layout settle. The tests then only
// read sizes: buttons through the style's contents rectangle, labels through their size hints.
// Presentation is imitated by capping the panel's share, so the window keeps the row's size and
// does not go full screen.
struct Room {
    const char* name;
    QString mode;
    double zoom = 1.0;
    QSize window{1024, 768};  // "Wide" is 1280 x 720, "Small" 760 x 560
    // The panel's share of the width as presentation mode caps it, on a screen of that size.
    bool presenting = false;
    bool pole_map = false;
};

// GoogleTest finds this by argument lookup and prints the row's name in messages instead of the
// bytes of the struct.
void PrintTo(const Room& r, std::ostream* out)
{
    *out << r.name;
}

// A row that stops after the zoom gets 1024 x 768 and neither flag. The two trailing flags are
// presenting, then pole_map, so false, true means the map without the cap.
const std::vector<Room> rooms{
    {"SecondAt100", second_order, 1.0, {1100, 800}},
    {"SecondAt100Small", second_order, 1.0, {760, 560}},
    {"FirstAt175", first_order, 1.75},
    {"SecondAt175", second_order, 1.75},
    {"SecondAt175Wide", second_order, 1.75, {1280, 720}},
    {"SecondAt250", second_order, 2.5},
    {"SecondAt250Wide", second_order, 2.5, {1280, 720}},
    {"SecondAt250WithTheMap", second_order, 2.5, {1280, 720}, false, true},
    {"ZeroAt250", zero_order, 2.5},
    {"ResonanceAt250", resonance, 2.5},
    {"FirstPresenting", first_order, 1.75, {1024, 768}, true},
    {"SecondPresentingAt250", second_order, 2.5, {1024, 768}, true},
    {"ResonancePresentingAt250", resonance, 2.5, {1280, 720}, true},
    {"SecondPresentingAt250WithTheMapWide", second_order, 2.5, {1280, 720}, true, true},
    {"FirstPresentingWithTheMapWide", first_order, 1.75, {1280, 720}, true, true},
    {"SecondPresentingWithTheMap", second_order, 1.75, {1024, 768}, true, true},
    {"SecondPresentingAt250WithTheMap", second_order, 2.5, {1024, 768}, true, true},
};

// AppFixture already is a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
struct WholePanelTexts : AppFixture, ::testing::WithParamInterface<Room> {
    QScrollArea* scroller = nullptr;

    void SetUp() override
    {
        const Room& r = GetParam();
        ASSERT_TRUE(shown_at(r.window));
        choose_mode(r.mode);
        // Pins whose headings name two parameters, the longest a pin's heading gets.
        const QString first_key = r.mode == resonance || r.mode == second_order ? QStringLiteral("zeta") : QString();
        // Both parameters move before each pin. A K of 1 would go to 0.5 * 1 + 0.3 = 0.8 and then
        // to 0.8 * 0.8 + 0.3 = 0.94, because the second round starts from the first one's result.
        for (double scale : {0.5, 0.8}) {
            app->set_slider_value("K", scale * app->slider_value("K") + 0.3);
            // In the other modes the key is empty and K alone changes between the pins.
            if (!first_key.isEmpty()) {
                app->set_slider_value(first_key, scale * app->slider_value(first_key));
            }
            app->pin_current_curve();
        }
        app->set_slider_value("K", 1.0);
        app->set_characteristics_shown(true);
        app->set_pole_map_shown(r.pole_map);
        if (r.presenting) {
            app->panel_splitter()->set_first_share_limit(ViewActions::presentation_panel_share);
        }
        app->view_actions()->set_zoom(r.zoom);
        // Handling one layout request can post further ones, for instance when a new width changes
        // the height of wrapped text, so a single pass may measure too early.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
        }
        scroller = root.findChild<QScrollArea*>(QStringLiteral("panel_scroller"));
        ASSERT_NE(scroller, nullptr);
    }

    // The part of `widget` the panel shows, were it scrolled there: the viewport's width.
    [[nodiscard]] QRect in_panel(const QWidget* widget) const
    {
        // Coordinates are those of the scrolled content, so a widget far down the panel is
        // measured like one at the top. Only its horizontal position is compared with the
        // viewport.
        const QPoint at = widget->mapTo(scroller->widget(), QPoint(0, 0));
        return QRect(at, widget->size());
    }
};

TEST_P(WholePanelTexts, EveryButtonsTextFitsItsButton)
{
    const QList<QPushButton*> buttons = scroller->widget()->findChildren<QPushButton*>();
    // Without this, an empty list would let the loop pass with nothing measured.
    ASSERT_FALSE(buttons.isEmpty());
    for (QPushButton* button : buttons) {
        QStyleOptionButton option;
        option.initFrom(button);
        // A WrappingButton breaks its text over lines to suit its width, so the text as shown is
        // measured and not the unbroken original.
        const auto* wrapping = dynamic_cast<const WrappingButton*>(button);
        option.text = wrapping != nullptr ? wrapping->shown_text() : button->text();
        option.features = QStyleOptionButton::None;
        // The contents rectangle leaves out the frame and margins the style draws, which is
        // stricter than comparing with the whole button.
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The mnemonic flag keeps the ampersand from counting as width. Text too large for the
        // rectangle is centred and sticks out of it, so the containment check below fails.
        const QRect text = button->fontMetrics().boundingRect(contents, Qt::AlignCenter | Qt::TextShowMnemonic,
                                                              option.text);
        EXPECT_TRUE(contents.contains(text)) << button->text().toStdString() << ": " << text.width() << "×"
                                             << text.height() << " in " << contents.width() << "×"
                                             << contents.height();
        // QRect::right() is left + width - 1, so a button flush with the edge of a 300 pixel
        // viewport gives 299.
        EXPECT_LE(in_panel(button).right(), scroller->viewport()->width()) << button->text().toStdString();
    }
}

TEST_P(WholePanelTexts, EveryLabelsTextIsWhole)
{
    for (QLabel* label : scroller->widget()->findChildren<QLabel*>()) {
        // isVisibleTo tells whether the label would show along with the panel, so hidden labels,
        // whose geometry may be out of date, are passed over.
        if (!label->isVisibleTo(scroller->widget()) || label->text().isEmpty()) {
            continue;
        }
        const std::string text = label->text().left(40).toStdString();
        // No word is wider than the label, nor the label than the panel.
        EXPECT_LE(label->minimumSizeHint().width(), label->width()) << text;
        EXPECT_LE(in_panel(label).right(), scroller->viewport()->width()) << text;
        // The height a wrapping label needs depends on the width it was given, so it is asked for
        // at that width. A label without wrapping must get its full size hint both ways.
        if (label->hasHeightForWidth()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << text;
        } else {
            EXPECT_LE(label->sizeHint().width(), label->width()) << text;
            EXPECT_LE(label->sizeHint().height(), label->height()) << text;
        }
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Rooms, WholePanelTexts, ::testing::ValuesIn(rooms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
