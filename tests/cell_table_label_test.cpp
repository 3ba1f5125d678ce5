// SPDX-License-Identifier: GPL-3.0-or-later
// The characteristics beside pins are drawn cell by cell exactly as a QLabel draws the same
// tables in rich text, and a changed value never shows a cell kept from before.
#include "canvas_probe.h"
#include "window/cell_table_label.h"
#include "window/fonts.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using quorvane::testing::rendered;

// The tables as the rich text a QLabel shows them in.
QString as_rich_text(const QString& heading, const std::vector<TableRows>& tables)
{
    QString rich = QStringLiteral("<b>") + heading.toHtmlEscaped() + QStringLiteral("</b>");
    // Each TableRows becomes a table element of its own, so the columns of one table take their
    // widths without regard to those of the next.
    for (const TableRows& rows : tables) {
        rich += QStringLiteral("<table>");
        for (const std::vector<TableCell>& row : rows) {
            rich += QStringLiteral("<tr>");
            for (const TableCell& cell : row) {
                // white-space:pre keeps the leading spaces of stacked values such as "    0.100
                // s", which HTML would otherwise collapse. The two-argument arg() fills both
                // places in one pass, so a % sign in a cell's text cannot be taken for a place
                // marker.
                rich += QStringLiteral("<td style=\"padding-right:12px; white-space:pre; color:%1\">%2</td>")
                            .arg(cell.colour.name(), cell.text.toHtmlEscaped());
            }
            rich += QStringLiteral("</tr>");
        }
        rich += QStringLiteral("</table>");
    }
    return rich;
}

const QColor black(0, 0, 0);
const QColor live(0, 0, 255);
const QColor pin_1(0x4d, 0xaf, 0x9c);
const QColor pin_2(0x8a, 0x2d, 0x5a);

// Two results differ in the cell [1][1] alone, the live rise time, so a test can change one value
// and hold everything else still. The empty first cell keeps the headings above the value columns.
TableRows side_by_side(const QString& live_rise)
{
    return {{{QString(), black}, {QStringLiteral("Live"), live}, {QStringLiteral("Pin 1 (ζ=0.10)"), pin_1}},
            {{QStringLiteral("Rise time (10–90 %)"), black}, {live_rise, live}, {QStringLiteral("0.369 s"), pin_1}},
            {{QStringLiteral("Overshoot"), black}, {QStringLiteral("52.66 %"), live}, {QStringLiteral("none (no overshoot)"), pin_1}}};
}

const TableRows second_table{{{QString(), black}, {QStringLiteral("Pin 2 (ζ=0.40)"), pin_2}},
                             {{QStringLiteral("Rise time (10–90 %)"), black}, {QStringLiteral("0.512 s"), pin_2}},
                             {{QStringLiteral("Overshoot"), black}, {QStringLiteral("25.38 %"), pin_2}}};

// A curve too wide for the pane: one column, its values indented under their captions.
const TableRows stacked{{{QStringLiteral("Pin 3 (ζ=0.70,"), pin_2}},
                        {{QStringLiteral("ωn=4.0)"), pin_2}},
                        {{QStringLiteral("Rise time"), black}},
                        {{QStringLiteral("    0.100 s"), pin_2}},
                        {{QStringLiteral("Overshoot"), black}},
                        {{QStringLiteral("    none (no"), pin_2}},
                        {{QStringLiteral("    overshoot)"), pin_2}}};

struct TableCase {
    std::string name;
    std::vector<TableRows> tables;
    int points = 12;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;  // QLabel's own
    double ratio = 1.0;
    // Added to the size hint before drawing, so that the label has spare room and its alignment
    // decides where the text lands.
    QSize extra{7, 5};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const TableCase& table, std::ostream* out)
{
    *out << table.name;
}


class CellTables : public ::testing::TestWithParam<TableCase> {};

// Twice: the first paint draws every cell's glyphs, the second copies the cells from images.
TEST_P(CellTables, DrawAsAQLabelDrawsTheirRichText)
{
    const TableCase& c = GetParam();
    const QString heading = QStringLiteral("Characteristics:");
    QLabel rich;
    CellTableLabel cells;
    // The cast gives both list elements the one type that the range-for needs. Running both labels
    // through the same calls leaves the way they draw as the only difference between them.
    for (QLabel* label : {&rich, static_cast<QLabel*>(&cells)}) {
        label->setFont(monospace_font(c.points));
        label->setAlignment(c.alignment);
    }
    rich.setText(as_rich_text(heading, c.tables));
    cells.show_tables(heading, c.tables);
    // Checked before the resizing, because both labels then take the same size and a wrong hint
    // would no longer show in the images.
    EXPECT_EQ(cells.sizeHint(), rich.sizeHint());
    rich.resize(rich.sizeHint() + c.extra);
    cells.resize(rich.size());
    const QImage expected = rendered(rich, c.ratio);
    EXPECT_TRUE(rendered(cells, c.ratio) == expected);
    EXPECT_TRUE(rendered(cells, c.ratio) == expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CellTables,
    ::testing::Values(TableCase{"one_table", {side_by_side(QStringLiteral("0.401 s"))}},
                      TableCase{"broken_into_two", {side_by_side(QStringLiteral("0.401 s")), second_table}},
                      TableCase{"stacked_under_a_table", {side_by_side(QStringLiteral("0.401 s")), stacked}},
                      TableCase{"zoomed", {side_by_side(QStringLiteral("0.401 s")), second_table}, 27},
                      TableCase{"at_the_top", {second_table}, 12, Qt::AlignLeft | Qt::AlignTop},
                      // Centred in an odd number of spare pixels: between device pixels.
                      TableCase{"centred_between_pixels", {second_table}, 12, Qt::AlignLeft | Qt::AlignVCenter, 1.0, {3, 7}},
                      TableCase{"pixel_ratio_2", {side_by_side(QStringLiteral("0.401 s")), stacked}, 12,
                                Qt::AlignLeft | Qt::AlignVCenter, 2.0}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// As a slider moves, the live column changes and changes back, and the pins pass from tables
// to the text and back: never a cell or a size kept from before.
TEST(CellTableChanges, ShowWhatWasShownLast)
{
    const QString heading = QStringLiteral("Characteristics:");
    // "0.388 s" is as long as "0.401 s", so only glyphs change; "12.250 s" is one character longer
    // than any other live cell, so the live column widens and the pin column moves right; then
    // both go back. The last step adds a table below an unchanged one.
    const std::vector<std::vector<TableRows>> shown{{side_by_side(QStringLiteral("0.401 s"))},
                                                    {side_by_side(QStringLiteral("0.388 s"))},
                                                    {side_by_side(QStringLiteral("12.250 s"))},
                                                    {side_by_side(QStringLiteral("0.401 s"))},
                                                    {side_by_side(QStringLiteral("0.401 s")), second_table}};
    // The same two labels go through all the steps, so whatever the cell label kept from one step
    // could show in the next.
    QLabel rich;
    CellTableLabel cells;
    for (QLabel* label : {&rich, static_cast<QLabel*>(&cells)}) {
        label->setFont(monospace_font(12));
    }
    for (const std::vector<TableRows>& tables : shown) {
        rich.setText(as_rich_text(heading, tables));
        cells.show_tables(heading, tables);
        // Each label takes its own size hint here, unlike in the test above: a hint kept from an
        // earlier step gives images of different sizes, and the comparison fails.
        rich.resize(rich.sizeHint());
        cells.resize(cells.sizeHint());
        // The live rise time in the message tells which step failed.
        EXPECT_TRUE(rendered(cells, 1.0) == rendered(rich, 1.0)) << tables.front()[1][1].text.toStdString();
    }
    // text() holds the tables shown last as plain lines. The longest caption has 19 characters and
    // two spaces follow it, so the values start at character 21 in both tables, and no line ends
    // in padding.
    EXPECT_EQ(cells.text(), QStringLiteral("Characteristics:\n"
                                           "                     Live     Pin 1 (ζ=0.10)\n"
                                           "Rise time (10–90 %)  0.401 s  0.369 s\n"
                                           "Overshoot            52.66 %  none (no overshoot)\n"
                                           "                     Pin 2 (ζ=0.40)\n"
                                           "Rise time (10–90 %)  0.512 s\n"
                                           "Overshoot            25.38 %"));

    // Back to the one-line form, then to tables again.
    QLabel plain;
    plain.setFont(monospace_font(12));
    const QString rows = QStringLiteral("Characteristics:\n  Rise time  0.401 s");
    plain.setText(rows);
    cells.show_text(rows);
    plain.resize(plain.sizeHint());
    cells.resize(cells.sizeHint());
    EXPECT_EQ(cells.size(), plain.size());
    EXPECT_TRUE(rendered(cells, 1.0) == rendered(plain, 1.0));
    // Only the hint is compared after this second change of form: it has to be that of the tables,
    // not the one left by the two plain lines.
    cells.show_tables(heading, shown.front());
    rich.setText(as_rich_text(heading, shown.front()));
    EXPECT_EQ(cells.sizeHint(), rich.sizeHint());
}

}  // namespace
}  // namespace quorvane
