// SPDX-License-Identifier: GPL-3.0-or-later
// The information label paints its lines from kept layouts and images exactly as a QLabel
// paints them, after a change shows the new text, not a kept line, and when narrower than its
// lines breaks them at spaces alone.
#include "app_fixture.h"
#include "canvas_probe.h"
#include "lesson/mode_catalogue.h"
#include "window/cached_text_label.h"
#include "window/fonts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPicture>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using quorvane::testing::rendered;

QImage grabbed(QLabel& label, const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    label.setFont(monospace_font(12));
    label.setAlignment(alignment);
    label.setText(text);
    label.resize(label.sizeHint() + QSize(7, 5));
    return label.grab().toImage();
}

struct LabelCase {
    std::string name;
    QString text;
    bool painted_from_layouts = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // Levels a channel may differ by: where two glyphs of a line share a pixel, blending the
    // second over the first and then both over the background rounds otherwise than blending
    // each over the background in turn.
    int rounding = 0;
};

void PrintTo(const LabelCase& label, std::ostream* out)
{
    *out << label.name;
}

// A table as the characteristics show it beside pins: the live column, then two pins.
QString pins_table(double live_rise)
{
    const auto cell = [](const QString& text, const char* colour) {
        return QStringLiteral("<td style=\"padding-right:12px; white-space:pre; color:%1\">%2</td>")
            .arg(QLatin1String(colour), text.toHtmlEscaped());
    };
    QString rich = QStringLiteral("<table><tr>") + cell(QString(), "#000000") + cell(QStringLiteral("Live"), "#0000ff") +
                   cell(QStringLiteral("Pin 1 (ζ=0.10)"), "#4daf9c") + cell(QStringLiteral("Pin 2 (ζ=0.40)"), "#8a2d5a") +
                   QStringLiteral("</tr>");
    const QString captions[] = {QStringLiteral("Rise time (10–90 %)"), QStringLiteral("Overshoot")};
    for (const QString& caption : captions) {
        rich += QStringLiteral("<tr>") + cell(caption, "#000000") +
                cell(QString::number(live_rise, 'f', 3) + QStringLiteral(" s"), "#0000ff") +
                cell(QStringLiteral("0.369 s"), "#4daf9c") + cell(QStringLiteral("none (no overshoot)"), "#8a2d5a") +
                QStringLiteral("</tr>");
    }
    return rich + QStringLiteral("</table>");
}

class CachedLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CachedLabel, PaintsAsAQLabel)
{
    QLabel plain;
    CachedTextLabel cached;
    const QImage expected = grabbed(plain, GetParam().text, GetParam().alignment);
    EXPECT_LE(quorvane::testing::largest_difference(grabbed(cached, GetParam().text, GetParam().alignment), expected),
              GetParam().rounding);
    EXPECT_EQ(cached.paints_itself(), GetParam().painted_from_layouts);
    EXPECT_EQ(cached.text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CachedLabel,
    ::testing::Values(
        LabelCase{"second_order",
                  QStringLiteral("Form: d²y/dt² + 2ζωn(dy/dt) + ωn²y = Kωn²x\nK=1.00, ωn=3.00, ζ=0.20\nSystem State:\n"
                                 "  UNDERDAMPED")},
        LabelCase{"one_line", QStringLiteral("Gain K=2.50")},
        // Between whole pixels: the label is an odd number of pixels taller than its text.
        LabelCase{"centred_vertically", QStringLiteral("Rise time  0.42 s\nOvershoot  25.4 %"), true,
                  Qt::AlignLeft | Qt::AlignVCenter},
        LabelCase{"at_the_bottom", QStringLiteral("Rise time  0.42 s\nOvershoot  25.4 %"), true,
                  Qt::AlignLeft | Qt::AlignBottom},
        LabelCase{"centred_horizontally_left_to_qlabel", QStringLiteral("ζ=0.20"), false, Qt::AlignCenter},
        LabelCase{"empty_lines_and_spaces", QStringLiteral("\nτ = 1.00 s  \n\n  ⚠️ end")},
        // Marks reaching well past their line's block, to the left and into the line above.
        LabelCase{"marks_past_the_line", QStringLiteral("K=2.00\n\u0485\u0486x\u0489 = 1"), true,
                  Qt::AlignLeft | Qt::AlignTop, 1},
        LabelCase{"rich_text_left_to_qlabel", QStringLiteral("<b>Live</b><br>ζ"), false},
        // A rich table, left to QLabel.
        LabelCase{"rich_table_of_pins", pins_table(0.401), false},
        LabelCase{"rich_table_centred_vertically", pins_table(1.25), false, Qt::AlignLeft | Qt::AlignVCenter},
        LabelCase{"empty", QString()}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

// From one value to the next and back, as a slider moves: never a line kept from before.
TEST(CachedLabelChanges, ShowTheTextSetLast)
{
    CachedTextLabel cached;
    QLabel plain;
    const QString texts[] = {QStringLiteral("K=1.00\nζ=0.20\nUNDERDAMPED"), QStringLiteral("K=1.00\nζ=1.40\nOVERDAMPED"),
                             QStringLiteral("K=1.00\nζ=0.20\nUNDERDAMPED")};
    for (const QString& text : texts) {
        EXPECT_TRUE(grabbed(cached, text) == grabbed(plain, text)) << text.toStdString();
        EXPECT_TRUE(cached.paints_itself());
    }
}

// A rich table from one value to the next and back: never a text kept from before.
TEST(CachedLabelChanges, ShowTheRichTextSetLast)
{
    CachedTextLabel cached;
    QLabel plain;
    for (const double rise : {0.401, 0.388, 0.401}) {
        EXPECT_TRUE(grabbed(cached, pins_table(rise)) == grabbed(plain, pins_table(rise))) << rise;
    }
}

// ---- Kept images never stale ----


const QString underdamped = QStringLiteral("K=1.00\nζ=0.20\nUNDERDAMPED");
const QString overdamped = QStringLiteral("K=1.00\nζ=1.40\nOVERDAMPED");

void set_text_colour(QLabel& label, const QColor& colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

struct Change {
    const char* name;
    std::function<void(QLabel&)> apply;
    double pixel_ratio = 1.0;
};

// One label taken through each change in turn, beside a QLabel given the same ones: after
// every change it paints what the QLabel paints, whatever it kept from before. Top-aligned,
// so that its lines start on whole pixels whatever the font.
TEST(CachedLabelChanges, NeverShowAKeptLineAfterAValueZoomColourOrPixelRatioChange)
{
    const std::vector<Change> changes{
        {"first_text", [](QLabel& l) { l.setText(underdamped); }},
        {"a_value", [](QLabel& l) { l.setText(overdamped); }},
        {"the_value_back", [](QLabel& l) { l.setText(underdamped); }},
        {"zoom", [](QLabel& l) { l.setFont(monospace_font(17)); }},
        {"text_colour", [](QLabel& l) { set_text_colour(l, QColor(0x1f, 0x5f, 0xbf)); }},
        {"pixel_ratio_2", [](QLabel&) {}, 2.0},
        {"a_value_at_pixel_ratio_2", [](QLabel& l) { l.setText(overdamped); }, 2.0},
        {"pixel_ratio_1_5", [](QLabel&) {}, 1.5},
        // Moved by a pixel: half a device pixel further, drawn anew.
        {"moved_at_pixel_ratio_1_5", [](QLabel& l) { l.setMargin(1); }, 1.5},
        {"pixel_ratio_1", [](QLabel&) {}},
        {"colour_back", [](QLabel& l) { set_text_colour(l, Qt::black); }},
        {"zoom_back", [](QLabel& l) { l.setFont(monospace_font(12)); }},
        {"half_transparent_colour", [](QLabel& l) { set_text_colour(l, QColor(200, 0, 0, 128)); }},
        {"the_value_again", [](QLabel& l) { l.setText(underdamped); }},
    };
    CachedTextLabel cached;
    QLabel plain;
    for (QLabel* label : {static_cast<QLabel*>(&cached), &plain}) {
        label->setFont(monospace_font(12));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    for (const Change& change : changes) {
        for (QLabel* label : {static_cast<QLabel*>(&cached), &plain}) {
            change.apply(*label);
            label->resize(label->sizeHint() + QSize(7, 5));
        }
        // Its first paint draws the changed lines' glyphs; the second copies them from images.
        EXPECT_TRUE(rendered(cached, change.pixel_ratio) == rendered(plain, change.pixel_ratio)) << change.name;
        EXPECT_TRUE(rendered(cached, change.pixel_ratio) == rendered(plain, change.pixel_ratio)) << change.name;
    }
}

/// Whether black text comes out in colours: glyphs rendered per subpixel.
bool subpixel_text(QLabel& label)
{
    const QImage image = rendered(label, 1.0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) {
                return true;
            }
        }
    }
    return false;
}

// The point of the images: where text is antialiased in grey a line is copied, not drawn.
// Subpixel text is blended with what is beneath it, so a copy over another background
// would differ: there the label draws its glyphs.
TEST(CachedLabelChanges, CopiesItsLinesFromImages)
{
    CachedTextLabel cached;
    cached.setFont(monospace_font(12));
    cached.setText(underdamped);
    cached.resize(cached.sizeHint());
    if (subpixel_text(cached)) {
        EXPECT_FALSE(cached.painted_from_images());
        GTEST_SKIP() << "text rendered per subpixel here";
    }
    for (const double ratio : {1.0, 2.0}) {
        // Drawn once as glyphs (a line that changes on every redraw never pays for an image),
        // copied from then on.
        rendered(cached, ratio);
        rendered(cached, ratio);
        EXPECT_TRUE(cached.painted_from_images()) << ratio;
    }
}

// Into a vector picture (a figure exported with the panel, say) it draws glyphs, never images.
TEST(CachedLabelChanges, DrawsGlyphsIntoAPicture)
{
    CachedTextLabel cached;
    cached.setFont(monospace_font(12));
    cached.setText(underdamped);
    cached.resize(cached.sizeHint());
    QPicture picture;
    cached.render(&picture);
    EXPECT_FALSE(cached.painted_from_images());
}

// ---- Breaking at spaces ----

struct BreakCase {
    std::string name;
    QString line;
    int room;  // in characters
    QStringList rows;
};

void PrintTo(const BreakCase& c, std::ostream* out)
{
    *out << c.name;
}

class BreaksAtSpaces : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreaksAtSpaces, IntoRowsAsFullAsTheRoomAllows)
{
    const auto characters = [](const QString& row) { return double(row.size()); };
    EXPECT_EQ(broken_at_spaces(GetParam().line, GetParam().room, characters), GetParam().rows);
}

const QString form = QStringLiteral("Form: d²y/dt² + 2ζωn(dy/dt) + ωn²y = Kωn²x");

INSTANTIATE_TEST_SUITE_P(
    Lines, BreaksAtSpaces,
    ::testing::Values(
        BreakCase{"fits", QStringLiteral("K=1.00, ωn=3.00, ζ=0.20"), 23, {QStringLiteral("K=1.00, ωn=3.00, ζ=0.20")}},
        BreakCase{"the_equation", form, 20,
                  {QStringLiteral("Form: d²y/dt² +"), QStringLiteral("2ζωn(dy/dt) + ωn²y ="), QStringLiteral("Kωn²x")}},
        BreakCase{"words_wider_than_the_room_stay_whole", QStringLiteral("Form: d²y/dt²"), 5,
                  {QStringLiteral("Form:"), QStringLiteral("d²y/dt²")}},
        BreakCase{"one_word_never_breaks", QStringLiteral("  UNDERDAMPED"), 5, {QStringLiteral("  UNDERDAMPED")}},
        BreakCase{"rows_keep_the_indent", QStringLiteral("  Rise time  0.123 s"), 12,
                  {QStringLiteral("  Rise time"), QStringLiteral("  0.123 s")}},
        BreakCase{"spaces_within_a_row_stay", QStringLiteral("Rise time  0.42 s"), 15,
                  {QStringLiteral("Rise time  0.42"), QStringLiteral("s")}}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

QStringList words(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("[ \n]")), Qt::SkipEmptyParts);
}

const QString second_order_info = form + QStringLiteral("\nK=1.00, ωn=3.00, ζ=0.20\nSystem State:\n  UNDERDAMPED");

// Narrower than its lines, the label paints its rows exactly as a QLabel paints them as lines,
// is as high as they are, and still reads as the text set.
TEST(CachedLabelWrapping, PaintsItsRowsAsAQLabelPaintsThemAsLines)
{
    CachedTextLabel cached;
    cached.setFont(monospace_font(12));
    cached.setText(second_order_info);
    cached.set_wrapping(true);
    const double character = QFontMetricsF(cached.font()).horizontalAdvance(QLatin1Char('0'));
    for (const int characters : {60, 30, 20, 12, 6}) {
        const int width = int(std::ceil(characters * character));
        cached.resize(width, cached.heightForWidth(width));
        const QStringList rows = cached.rows();
        QLabel plain;
        plain.setFont(cached.font());
        plain.setText(rows.join(u'\n'));
        plain.resize(cached.size());
        EXPECT_TRUE(rendered(cached, 1.0) == rendered(plain, 1.0)) << characters;
        EXPECT_EQ(cached.heightForWidth(width), plain.sizeHint().height()) << characters;
        EXPECT_EQ(words(rows.join(u' ')), words(second_order_info)) << characters;
        EXPECT_EQ(rows.size() > 4, characters < 45) << characters;
        EXPECT_EQ(cached.text(), second_order_info);
    }
    // Unwrapped it is as wide as its widest line.
    EXPECT_EQ(cached.sizeHint().width(), int(std::ceil(cached.text_width())));
}

using InformationLabel = testing::AppFixture;

// Every mode's information, copied from images, to the pixel as a QLabel paints it.
TEST_F(InformationLabel, PaintsEveryModesTextAsAQLabelAtEveryPixelRatio)
{
    for (const Mode& mode : mode_catalogue()) {
        choose_mode(mode.name);
        CachedTextLabel cached;
        QLabel plain;
        for (QLabel* label : {static_cast<QLabel*>(&cached), &plain}) {
            label->setFont(app->info_label()->font());
            label->setText(app->info_text());
            label->resize(label->sizeHint());
        }
        for (const double ratio : {1.0, 1.5, 2.0}) {
            // As glyphs first, then from images.
            for (int paint = 0; paint < 2; ++paint) {
                EXPECT_TRUE(rendered(cached, ratio) == rendered(plain, ratio))
                    << mode.name.toStdString() << " at " << ratio << ", paint " << paint;
            }
        }
    }
}

// In the default window the information is painted as it always was; narrowed (1024x768 with
// the pole map) it breaks at spaces, never inside «dy/dt», and the layout gives it the
// height of its rows.
TEST_F(InformationLabel, BreaksAtSpacesOnlyWhileItsPaneIsTooNarrow)
{
    root.resize(1100, 800);
    root.show();
    choose_mode(second_order);
    QApplication::processEvents();
    auto* label = dynamic_cast<CachedTextLabel*>(app->info_label());
    ASSERT_NE(label, nullptr);
    const QString info = app->info_text();
    EXPECT_FALSE(label->wrapping());
    EXPECT_EQ(label->rows(), info.split(u'\n'));

    root.resize(1024, 768);
    app->set_pole_map_shown(true);
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
    }
    ASSERT_TRUE(label->wrapping());
    const QStringList rows = label->rows();
    EXPECT_GT(rows.size(), info.count(u'\n') + 1);
    EXPECT_EQ(words(rows.join(u' ')), words(info));
    EXPECT_TRUE(rows.join(u'\n').contains(QStringLiteral("2ζωn(dy/dt)")));
    EXPECT_EQ(label->height(), label->heightForWidth(label->width()));
    EXPECT_EQ(label->text(), info);
    EXPECT_EQ(label->accessibleDescription(), info);

    app->set_pole_map_shown(false);
    root.resize(1100, 800);
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
    }
    EXPECT_FALSE(label->wrapping());
    EXPECT_EQ(label->rows(), info.split(u'\n'));
}

}  // namespace
}  // namespace quorvane
