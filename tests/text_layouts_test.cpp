// SPDX-License-Identifier: GPL-3.0-or-later
// Texts laid out once and drawn from the kept layout: drawn pixel for pixel as drawText()
// draws them, and never a kept layout where the string, the zoom or the pixel ratio changed.
#include "io/figure_export.h"
#include "plot/plot_canvas.h"
#include "plot/text_layouts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace quorvane {
namespace {

// Paints each text twice at the same place, once through drawText() and once through a kept
// layout, and compares the two images. painted() fixes the font, pen, origin and rotation, so the
// pictures can differ only by the drawing callback and the block size passed in. A second test
// steps the store of layouts through its rounds by hand. The last suite gives one canvas a drawing
// history and compares it with a fresh canvas brought straight to the same final state.
struct TextCase {
    std::string name;
    QString text;
    int alignment;
    double rotation;
    double pixel_ratio;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase. A failure then shows the case's name instead of raw bytes.
void PrintTo(const TextCase& text, std::ostream* out)
{
    *out << text.name;
}

// A pixel size does not depend on the screen's logical DPI, as a point size would. Measuring and
// painting both take the font from here, so they cannot drift apart.
QFont test_font()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// `draw` paints into the block of `size` at a fractional origin, rotated as a scene text is.
template <typename Draw>
QImage painted(const TextCase& text, const QSizeF& size, Draw draw)
{
    // The size is in device pixels: a ratio of 2.0 gives 480 x 480 pixels for the same 240 x 240
    // logical units, so the coordinates below hold for both ratios.
    QImage image(QSize(240, 240) * text.pixel_ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(text.pixel_ratio);
    // A new QImage has undefined contents. Without the fill, the comparison would also compare
    // leftover memory.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // At a ratio of 2.0 this is device pixel (240.6, 221.2), still off the pixel grid, so a layout
    // that rounds its position differently shows up there too.
    painter.translate(120.3, 110.6);
    // QPainter turns clockwise for positive angles, hence the minus: a rotation of 90 makes the
    // text read upwards.
    painter.rotate(-text.rotation);
    painter.setFont(test_font());
    painter.setPen(QColor(0x80, 0x10, 0x20));
    draw(painter, QRectF(QPointF(0.0, 0.0), size));
    return image;
}

class LaidOut : public ::testing::TestWithParam<TextCase> {};

TEST_P(LaidOut, MeasuresAndDrawsAsDrawTextDoes)
{
    const TextCase& text = GetParam();
    const int flags = text.alignment | Qt::TextDontClip;
    // The square is far larger than the texts. Alignment moves the rectangle about inside it, so
    // only its width and height are compared.
    const QRectF measured =
        QFontMetricsF(test_font()).boundingRect(QRectF(0, 0, 1e6, 1e6), flags, text.text);
    const LaidOutText laid_out(text.text, test_font(), flags);
    EXPECT_DOUBLE_EQ(laid_out.size().width(), measured.width());
    EXPECT_DOUBLE_EQ(laid_out.size().height(), measured.height());
    EXPECT_DOUBLE_EQ(laid_out.descent(), QFontMetricsF(test_font()).descent());

    // Each drawing gets the block from its own measuring, so a wrong size would also shift centred
    // and right-aligned lines in the image.
    const QImage expected = painted(text, measured.size(), [&](QPainter& painter, const QRectF& block) {
        painter.drawText(block, flags, text.text);
    });
    const QImage drawn = painted(text, laid_out.size(),
                                 [&](QPainter& painter, const QRectF& block) { laid_out.draw(painter, block); });
    EXPECT_TRUE(drawn == expected);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, LaidOut,
    ::testing::Values(
        TextCase{"one_line", QStringLiteral("Peak: 2.63x"), Qt::AlignLeft, 0.0, 1.0},
        TextCase{"centred_lines", QStringLiteral("1τ\n63.2%"), Qt::AlignHCenter, 0.0, 1.0},
        TextCase{"right_rotated_lines", QStringLiteral(" Settling Time\n (2%) ≈ 3.42s"), Qt::AlignRight, 90.0, 1.0},
        TextCase{"right_rotated_lines_2x", QStringLiteral(" Settling Time\n (2%) ≈ 3.42s"), Qt::AlignRight, 90.0, 2.0},
        TextCase{"symbols_2x", QStringLiteral("⚠️ DANGER: RESONANCE FAILURE"), Qt::AlignHCenter, 0.0, 2.0},
        TextCase{"trailing_space_and_return", QStringLiteral("K=1.00 \r\nωn=3.0 "), Qt::AlignRight, 0.0, 1.0},
        TextCase{"empty_line_between", QStringLiteral("a\n\nbb"), Qt::AlignHCenter, 30.0, 1.0},
        TextCase{"empty", QString(), Qt::AlignLeft, 0.0, 1.0}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(TextLayouts, KeepsLayoutsAsLongAsTheLastRoundUsedThem)
{
    TextLayouts layouts;
    const QFont font = test_font();
    const auto first = layouts.get(QStringLiteral("ζ=0.20"), font, Qt::AlignLeft);
    EXPECT_EQ(layouts.get(QStringLiteral("ζ=0.20"), font, Qt::AlignLeft), first);
    // The alignment and the font are part of what identifies a layout: the same string with either
    // one changed must not give back the first layout.
    EXPECT_NE(layouts.get(QStringLiteral("ζ=0.20"), font, Qt::AlignRight), first);
    QFont bold = font;
    bold.setBold(true);
    EXPECT_NE(layouts.get(QStringLiteral("ζ=0.20"), bold, Qt::AlignLeft), first);
    // The layout was used in the round that ends here, so it survives, and the lookup below counts
    // as its use in the next round.
    layouts.next_round();
    EXPECT_EQ(layouts.get(QStringLiteral("ζ=0.20"), font, Qt::AlignLeft), first);
    layouts.next_round();
    // Unused for a whole round: dropped, so a slider's stream of values does not pile up.
    layouts.next_round();
    EXPECT_EQ(layouts.size(), 0u);
}

// A scene of texts whose strings follow a value, in every kind of placement a scene uses.
PlotScene text_scene(double value)
{
    PlotScene scene;
    scene.x_max = 10.0;
    scene.y_max = 2.0;
    scene.title = QStringLiteral("Second Order (ζ=%1)").arg(value, 0, 'f', 2);
    scene.x_label = QStringLiteral("Time (s)");
    Text caption;
    // The value moves the caption as well as changing its string: 0.4 puts "0.40s" at x = 0.4, and
    // 1.25 puts "1.25s" at x = 1.25.
    caption.anchor = {value, 0.1};
    caption.text = QStringLiteral(" Settling Time\n (2%) ≈ ") + QString::number(value, 'f', 2) + QStringLiteral("s");
    caption.h_align = HAlign::right;
    caption.v_align = VAlign::bottom;
    caption.rotation = 90.0;
    scene.elements.emplace_back(caption);
    Text badge;
    badge.anchor = {0.95, 0.95};
    badge.coordinates = Coordinates::box_fraction;
    // The two values used below lie on either side of 1.0, so the badge changes its whole string
    // between them, while the x label stays the same.
    badge.text = value < 1.0 ? QStringLiteral("UNDERDAMPED") : QStringLiteral("OVERDAMPED");
    badge.bold = true;
    badge.h_align = HAlign::right;
    badge.v_align = VAlign::top;
    badge.box = TextBox{QColor(Qt::white), QColor(Qt::blue), 0.85, true, 0.5};
    scene.elements.emplace_back(badge);
    return scene;
}

enum class Change { value, value_and_back, zoom, pixel_ratio };

struct StaleCase {
    std::string name;
    Change change;
};

void PrintTo(const StaleCase& stale, std::ostream* out)
{
    *out << stale.name;
}

class KeptLayouts : public ::testing::TestWithParam<StaleCase> {};

// The canvas that drew other texts before must show what a canvas drawing the final scene
// afresh shows, pixel for pixel.
TEST_P(KeptLayouts, NeverShowAStaleText)
{
    const Change change = GetParam().change;
    PlotCanvas warm;
    warm.resize(420, 320);
    // Drawn once and the image thrown away, so that the canvas has already drawn the texts for 0.4
    // before anything changes.
    warm.render(text_scene(0.4));
    (void)plot_image(warm, 1.0);
    double value = 0.4;
    double zoom = 1.0;
    double scale = 1.0;
    switch (change) {
    case Change::value: value = 1.25; break;
    // The final value is again 0.4, but other strings were drawn in between.
    case Change::value_and_back:
        warm.render(text_scene(1.25));
        (void)plot_image(warm, 1.0);
        break;
    case Change::zoom: zoom = 1.5; break;
    case Change::pixel_ratio: scale = 2.0; break;
    }
    warm.set_zoom(zoom);
    warm.render(text_scene(value));

    PlotCanvas fresh;
    fresh.resize(420, 320);
    // The zoom is set before the first render, so this canvas has not drawn at another zoom.
    fresh.set_zoom(zoom);
    fresh.render(text_scene(value));
    EXPECT_TRUE(plot_image(warm, scale) == plot_image(fresh, scale));
    if (scale != 1.0) {
        // And back: the layouts drawn at the other ratio draw right at this one.
        EXPECT_TRUE(plot_image(warm, 1.0) == plot_image(fresh, 1.0));
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptLayouts,
                         ::testing::Values(StaleCase{"value", Change::value},
                                           StaleCase{"value_and_back", Change::value_and_back},
                                           StaleCase{"zoom", Change::zoom},
                                           StaleCase{"pixel_ratio", Change::pixel_ratio}),
                         [](const ::testing::TestParamInfo<StaleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane
