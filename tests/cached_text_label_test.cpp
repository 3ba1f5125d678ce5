// SPDX-License-Identifier: GPL-3.0-or-later
// The information label paints its lines from kept layouts exactly as a QLabel paints them,
// and after a change shows the new text, not a kept line.
#include "window/cached_text_label.h"
#include "window/fonts.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvane {
namespace {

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
};

void PrintTo(const LabelCase& label, std::ostream* out)
{
    *out << label.name;
}

class CachedLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CachedLabel, PaintsAsAQLabel)
{
    QLabel plain;
    CachedTextLabel cached;
    const QImage expected = grabbed(plain, GetParam().text, GetParam().alignment);
    EXPECT_TRUE(grabbed(cached, GetParam().text, GetParam().alignment) == expected);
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
        LabelCase{"rich_text_left_to_qlabel", QStringLiteral("<b>Live</b><br>ζ"), false},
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

}  // namespace
}  // namespace quorvane
