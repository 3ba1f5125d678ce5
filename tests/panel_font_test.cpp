// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's fixed-pitch font lays its texts out without shaping, which costs less on every
// redraw: the information and characteristics texts of every mode must look as they do shaped.
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "window/fonts.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvane {
namespace {

// Renders a line of text into an image, so that two fonts can be compared pixel by pixel. The
// parameterized test brings the application into a mode with its sliders and pins, collects both
// labels' texts, and draws each line with the panel font and with a copy that differs only in
// allowing shaping. The image's width comes from the font's own metrics, so a different advance
// can fail the comparison as well, and the added margin keeps the image non-empty for a blank
// line.
QImage drawn(const QString& line, const QFont& font)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(line) + 2 * metrics.height(), 2 * metrics.height(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(metrics.height() / 2.0 + 0.3, metrics.ascent() + 0.5), line);
    return image;
}

struct PanelCase {
    std::string name;
    QString mode;
    // Set in turn; "pin" pins the curve so far.
    std::vector<std::pair<QString, double>> settings;
};

// GoogleTest finds this by argument type and prints the case's name in its messages.
void PrintTo(const PanelCase& panel, std::ostream* out)
{
    *out << panel.name;
}

class PanelFont : public testing::AppFixture, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelFont, DrawsThePanelTextsAsShapedText)
{
    const PanelCase& panel = GetParam();
    choose_mode(panel.mode);
    for (const auto& [key, value] : panel.settings) {
        // The number paired with "pin" is ignored.
        if (key == QLatin1String("pin")) {
            app->pin_current_curve();
        } else {
            app->set_slider_value(key, value);
        }
    }
    app->set_characteristics_shown(true);
    const QString texts = app->info_label()->text() + u'\n' + app->characteristics_label()->text();
    // An empty text would still compare equal to itself, so the characteristics must be there for
    // the comparison to mean anything.
    ASSERT_FALSE(app->characteristics_label()->text().isEmpty());
    for (const double points : {12.0, 21.0, 30.0}) {  // the panel at 100, 175 and 250 %
        QFont unshaped = app->characteristics_label()->font();
        unshaped.setPointSizeF(points);
        // Without this flag both fonts would be the same and the comparison below would pass
        // without testing anything.
        ASSERT_EQ(unshaped.styleStrategy() & QFont::PreferNoShaping, QFont::PreferNoShaping);
        QFont shaped = unshaped;
        // Clears just the one flag and keeps the rest of the strategy, so shaping is the sole
        // difference.
        shaped.setStyleStrategy(QFont::StyleStrategy(unshaped.styleStrategy() & ~QFont::PreferNoShaping));
        for (const QString& line : texts.split(u'\n')) {
            EXPECT_EQ(drawn(line, unshaped), drawn(line, shaped)) << points << " pt: " << line.toStdString();
        }
    }
}

// The pinned cases change the slider again after the pin, so the current curve differs from the
// pinned one when the texts are read.
INSTANTIATE_TEST_SUITE_P(
    Modes, PanelFont,
    ::testing::Values(PanelCase{"ZeroOrderPinned", zero_order, {{"K", 2.2}, {"pin", 0.0}, {"K", 0.5}}},
                      PanelCase{"FirstOrderPinned", first_order, {{"tau", 3.3}, {"pin", 0.0}, {"tau", 0.7}}},
                      PanelCase{"SecondOrderUnderdamped", second_order, {{"zeta", 0.13}, {"wn", 4.4}}},
                      PanelCase{"SecondOrderPinned", second_order, {{"zeta", 1.7}, {"pin", 0.0}, {"zeta", 0.35}}},
                      PanelCase{"ResonancePinned", resonance, {{"zeta", 0.11}, {"pin", 0.0}, {"zeta", 0.6}}}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane
