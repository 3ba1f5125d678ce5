// SPDX-License-Identifier: GPL-3.0-or-later
// The characteristics rows per mode, the panel block and the plot's marks.
#include "app_fixture.h"
#include "plot/plot_canvas.h"
#include "lesson/characteristics.h"
#include "lesson/mode_catalogue.h"
#include "window/cell_table_label.h"

#include <QAction>
#include <QLabel>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

using ::testing::ElementsAreArray;

struct RowsCase {
    QString mode;
    std::vector<std::string> keys;
};

class CharacteristicRows : public AppFixture, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(CharacteristicRows, HaveTheModesKeysInOrder)
{
    choose_mode(GetParam().mode);
    std::vector<std::string> keys;
    for (const CharacteristicRow& row : mode_characteristics(GetParam().mode, app->slider_values(), app->last_curve())) {
        keys.push_back(row.key.toStdString());
    }
    EXPECT_THAT(keys, ElementsAreArray(GetParam().keys));
}

const std::vector<std::string> step_keys{"rise_time",       "peak_time",   "overshoot_percent", "settling_time",
                                         "settling_time_5", "steady_state"};

std::vector<std::string> with_time_constant()
{
    std::vector<std::string> keys = step_keys;
    keys.push_back("time_constant");
    return keys;
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, CharacteristicRows,
    ::testing::Values(RowsCase{zero_order, step_keys}, RowsCase{first_order, with_time_constant()},
                      RowsCase{second_order, step_keys},
                      RowsCase{resonance, {"peak_ratio", "peak_magnification", "quality_factor", "bandwidth"}}),
    [](const auto& info) { return info.param.mode.section(' ', 0, 0).toStdString(); });

std::optional<double> value_of(const std::vector<CharacteristicRow>& rows, const QString& key)
{
    for (const CharacteristicRow& row : rows) {
        if (row.key == key) return row.value;
    }
    ADD_FAILURE() << "no row " << key.toStdString();
    return std::nullopt;
}

using Characteristics = AppFixture;

TEST_F(Characteristics, FirstOrderRowsHoldTheCurvesFigures)
{
    app->set_slider_value("tau", 2.0);
    app->set_slider_value("K", 1.5);
    const auto rows = mode_characteristics(first_order, app->slider_values(), app->last_curve());
    const double dt = app->last_curve().x[1];
    EXPECT_NEAR(*value_of(rows, "rise_time"), 2.0 * std::log(9.0), dt);
    EXPECT_NEAR(*value_of(rows, "settling_time"), 2.0 * std::log(50.0), dt);
    EXPECT_EQ(value_of(rows, "peak_time"), std::nullopt);
    EXPECT_EQ(value_of(rows, "overshoot_percent"), 0.0);
    EXPECT_EQ(value_of(rows, "steady_state"), 1.5);
    EXPECT_EQ(value_of(rows, "time_constant"), 2.0);
}

// Undamped, the last sample may fall inside the band; the view shows no settling marker
// then, and the rows report no settling either.
TEST_F(Characteristics, AnUndampedCurveNeverSettles)
{
    choose_mode(second_order);
    app->set_slider_value("zeta", 0.0);
    for (const double t_max : {10.0, 11.0, 20.0, 50.0}) {  // at 11 s the last sample is in the band
        app->set_slider_value("t_max", t_max);
        const auto rows = mode_characteristics(second_order, app->slider_values(), app->last_curve());
        EXPECT_EQ(value_of(rows, "settling_time"), std::nullopt) << t_max;
        EXPECT_EQ(value_of(rows, "settling_time_5"), std::nullopt) << t_max;
        EXPECT_NEAR(*value_of(rows, "overshoot_percent"), 100.0, 0.01) << t_max;
    }
}

QString peak_time_text(const std::vector<CharacteristicRow>& rows)
{
    for (const CharacteristicRow& row : rows) {
        if (row.key == QLatin1String("peak_time")) return formatted_value(row);
    }
    return {};
}

// Just below critical damping the overshoot is too small to show at two decimals: the peak
// time says so, not that the peak lies past the x range, which it does not, and the plot marks
// no peak. Where it shows, the peak is the exact one, pi / omega_d, not the sample nearest it,
// and the plot's mark reads as the panel. The rows (as --metrics prints them) keep the exact
// values wherever the overshoot stands out from rounding.
TEST_F(Characteristics, APeakTooSmallToShowSaysSo)
{
    choose_mode(second_order);
    struct Case {
        double zeta;
        const char* peak_time;
        const char* overshoot;
        const char* mark = nullptr;  // the plot's tp label, if any
        bool exact_kept = true;
    };
    for (const Case c : {Case{0.4, "1.143 s", "25.38 %", "tp 1.14 s, 25.38 %"},
                         Case{0.95, "3.354 s", "0.01 %", "tp 3.35 s, 0.01 %"},
                         Case{0.96, "none (overshoot too small to show)", "0.00 %"},
                         Case{0.98, "none (overshoot too small to show)", "0.00 %"},
                         Case{0.995, "none (overshoot too small to show)", "0.00 %", nullptr, false},
                         Case{1.0, "none (no overshoot)", "0.00 %", nullptr, false}}) {
        app->set_slider_value("zeta", c.zeta);
        const auto rows = mode_characteristics(second_order, app->slider_values(), app->last_curve());
        EXPECT_EQ(peak_time_text(rows).toStdString(), c.peak_time) << c.zeta;
        for (const CharacteristicRow& row : rows) {
            if (row.key == QLatin1String("overshoot_percent")) {
                EXPECT_EQ(formatted_value(row).toStdString(), c.overshoot) << c.zeta;
            }
        }
        const double root = std::sqrt(1.0 - c.zeta * c.zeta);
        if (c.exact_kept) {
            ASSERT_TRUE(value_of(rows, "peak_time").has_value()) << c.zeta;
            EXPECT_NEAR(*value_of(rows, "peak_time"), std::numbers::pi / (3.0 * root), 1e-12) << c.zeta;
            EXPECT_NEAR(*value_of(rows, "overshoot_percent"), 100.0 * std::exp(-std::numbers::pi * c.zeta / root),
                        1e-12)
                << c.zeta;
        } else {
            EXPECT_EQ(value_of(rows, "peak_time"), std::nullopt) << c.zeta;
        }
        PlotOverlay overlay;
        add_characteristic_marks(second_order, app->slider_values(), app->last_curve(), overlay);
        std::vector<std::string> marks;
        for (const Text& text : overlay.texts) {
            if (text.text.startsWith(QStringLiteral("tp "))) {
                marks.push_back(text.text.toStdString());
            }
        }
        EXPECT_EQ(marks, c.mark ? std::vector<std::string>{c.mark} : std::vector<std::string>{}) << c.zeta;
    }
}

TEST(CharacteristicsText, AlignsTheValuesAndSaysNotReached)
{
    const std::vector<CharacteristicRow> rows{
        {"rise_time", "Rise time", 0.12345, "s", 3},
        {"settling_time", "Settling (2 %)", std::nullopt, "s", 3},
        {"peak_magnification", "Peak", 5.025, "x", 2},
        {"quality_factor", "Q", 5.0, "", 2},
    };
    EXPECT_EQ(characteristics_text(rows), QStringLiteral("Characteristics:\n"
                                                         "  Rise time       0.123 s\n"
                                                         "  Settling (2 %)  not reached within the x range\n"
                                                         "  Peak            5.03x\n"
                                                         "  Q               5.00"));
}

// A row too long for the pane puts its value under its caption; the rows that fit stay aligned.
TEST(CharacteristicsText, ARowTooLongForThePaneStacksItsValue)
{
    const std::vector<CharacteristicRow> rows{
        {"rise_time", "Rise time", 0.12345, "s", 3},
        {"peak_time", "Peak time", std::nullopt, "s", 3, QStringLiteral("none (no overshoot)")},
    };
    EXPECT_EQ(characteristics_text(rows, 26), QStringLiteral("Characteristics:\n"
                                                             "  Rise time  0.123 s\n"
                                                             "  Peak time\n"
                                                             "      none (no overshoot)"));
    // Narrower still: the value breaks at its spaces.
    EXPECT_EQ(characteristics_text(rows, 20), QStringLiteral("Characteristics:\n"
                                                             "  Rise time  0.123 s\n"
                                                             "  Peak time\n"
                                                             "      none (no\n"
                                                             "      overshoot)"));
    // A unit stays with its figure, a bracket whole.
    const std::vector<CharacteristicRow> settling{{"settling_time", "Settling time (2 %)", 3.912, "s", 3}};
    EXPECT_EQ(characteristics_text(settling, 16), QStringLiteral("Characteristics:\n"
                                                                 "  Settling time\n"
                                                                 "  (2 %)\n"
                                                                 "      3.912 s"));
    EXPECT_EQ(characteristics_text(rows, 32), characteristics_text(rows));
}

// The table breaks into tables of the columns that fit, a lone column too wide for the pane
// stacks its values, and the screen readers' plain text stays whole.
TEST(CharacteristicsTable, BreaksIntoTheColumnsThatFit)
{
    const auto column = [](const char* heading, double rise) {
        return CharacteristicColumn{QString::fromLatin1(heading), Qt::black,
                                    {{"rise_time", "Rise time", rise, "s", 3}, {"overshoot", "Overshoot", 1.5, "%", 2}}};
    };
    const std::vector<CharacteristicColumn> columns{column("Live", 0.1), column("Pin 1", 0.2), column("Pin 2", 0.3)};
    const CharacteristicsTable whole = characteristics_table(columns);
    struct Case {
        qsizetype width;
        qsizetype tables;
        bool stacked;
    };
    for (const Case& c : {Case{200, 1, false}, Case{35, 2, false}, Case{24, 3, false}, Case{15, 3, true}}) {
        const CharacteristicsTable table = characteristics_table(columns, c.width);
        EXPECT_EQ(qsizetype(table.tables.size()), c.tables) << c.width;
        const bool stacked = std::any_of(table.tables.begin(), table.tables.end(), [](const TableRows& rows) {
            return std::find(rows.begin(), rows.end(), std::vector<TableCell>{{QStringLiteral("    0.100 s"), Qt::black}}) !=
                   rows.end();
        });
        EXPECT_EQ(stacked, c.stacked) << c.width;
        EXPECT_EQ(table.plain, whole.plain) << c.width;
    }
}

// However narrow the pane, the tables come in one form, each holding as many curves as the
// one before, and a long reason breaks within its column instead of widening it.
TEST(CharacteristicsTable, EveryTableHoldsAsManyCurvesInOneForm)
{
    const auto column = [](const char* heading, std::optional<double> peak) {
        return CharacteristicColumn{QString::fromLatin1(heading), Qt::black,
                                    {{"rise_time", "Rise time", 0.25, "s", 3},
                                     {"peak_time", "Peak time", peak, "s", 3, QStringLiteral("none (no overshoot)")}}};
    };
    const std::vector<CharacteristicColumn> columns{column("Live", 1.25), column("Pin 1", std::nullopt),
                                                    column("Pin 2", 0.5), column("Pin 3", 0.75), column("Pin 4", 1.0)};
    for (const qsizetype width : {200, 60, 40, 30, 22, 12}) {
        const CharacteristicsTable table = characteristics_table(columns, width, 2);
        ASSERT_FALSE(table.tables.empty());
        const std::size_t cells = table.tables.front().front().size();
        for (std::size_t t = 0; t < table.tables.size(); ++t) {
            for (const std::vector<TableCell>& row : table.tables[t]) {
                if (t + 1 < table.tables.size()) {
                    EXPECT_EQ(row.size(), cells) << width;
                } else {
                    EXPECT_LE(row.size(), cells) << width;
                }
                for (std::size_t c = 1; cells > 1 && c < row.size(); ++c) {
                    EXPECT_LE(row[c].text.size(), QStringLiteral("0.750 s").size() + 3) << width;
                }
            }
        }
    }
}

// The pins' headings name what sets the curves apart and stay while the live curve moves.
TEST_F(Characteristics, PinHeadingsStayWhileTheLiveCurveMoves)
{
    choose_mode(second_order);
    pin_zetas({0.1, 0.4});
    app->set_characteristics_shown(true);
    const auto headings = [this] {
        QStringList found;
        // The heading rows: those before the first caption.
        for (const TableRows& rows : dynamic_cast<const CellTableLabel&>(*app->characteristics_label()).shown_tables()) {
            for (std::size_t r = 0; r < rows.size() && rows[r].front().text.isEmpty(); ++r) {
                for (const TableCell& cell : rows[r]) {
                    found << cell.text;
                }
            }
        }
        return found.join(u'|');
    };
    app->set_slider_value("zeta", 0.2);
    const QString first = headings();
    EXPECT_TRUE(first.contains(QStringLiteral("(ζ=0.10)"))) << first.toStdString();
    for (const double zeta : {0.4, 0.7, 0.1}) {
        app->set_slider_value("zeta", zeta);
        EXPECT_EQ(headings().toStdString(), first.toStdString()) << zeta;
    }
}

// Beside five pins the tables' columns line up, and stay where they are while ζ crosses 1,
// where the live curve's peak time turns into a reason.
TEST_F(Characteristics, TableColumnsLineUpAndStayAcrossCriticalDamping)
{
    choose_mode(second_order);
    pin_zetas({0.1, 0.4, 0.7, 1.0, 2.0});
    app->set_characteristics_shown(true);
    const auto& label = dynamic_cast<const CellTableLabel&>(*app->characteristics_label());
    std::vector<std::vector<double>> first;
    for (const double zeta : {0.2, 0.975, 0.995, 1.015, 0.2}) {
        app->set_slider_value("zeta", zeta);
        const std::vector<std::vector<double>>& lefts = label.column_lefts();
        ASSERT_FALSE(lefts.empty());
        for (const std::vector<double>& table : lefts) {
            for (std::size_t c = 0; c < std::min(table.size(), lefts.front().size()); ++c) {
                EXPECT_EQ(table[c], lefts.front()[c]) << zeta;
            }
        }
        if (first.empty()) {
            first = lefts;
        }
        EXPECT_EQ(lefts.front(), first.front()) << zeta;
    }
}

TEST_F(Characteristics, TheToggleShowsTheBlockAndMarksButLeavesSceneTextAndLegend)
{
    choose_mode(second_order);
    QAction* toggle = app->curve_actions().characteristics;
    QLabel* block = app->characteristics_label();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(app->characteristics_shown());
    EXPECT_TRUE(block->isHidden());
    const PlotScene scene = app->last_scene();
    const QString info = app->info_text();
    PlotCanvas& canvas = *app->plot_canvas();
    const int items = canvas.itemCount();
    const int legend = canvas.legend->itemCount();

    toggle->trigger();
    EXPECT_TRUE(app->characteristics_shown());
    EXPECT_FALSE(block->isHidden());
    EXPECT_EQ(block->font().family(), app->info_label()->font().family());
    EXPECT_EQ(block->accessibleName(), QStringLiteral("Characteristics"));
    EXPECT_TRUE(block->text().startsWith(QStringLiteral("Characteristics:\n  Rise time")));
    EXPECT_EQ(block->accessibleDescription(), block->text());
    EXPECT_EQ(app->last_scene(), scene);
    EXPECT_EQ(app->info_text(), info);
    EXPECT_GT(canvas.itemCount(), items);
    EXPECT_EQ(canvas.legend->itemCount(), legend);

    // The block follows the sliders.
    const QString before = block->text();
    app->set_slider_value("zeta", 0.7);
    EXPECT_NE(block->text(), before);

    app->set_characteristics_shown(false);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_TRUE(block->isHidden());
    EXPECT_EQ(canvas.itemCount(), items);
}

TEST_F(Characteristics, ExistingMarkersAreNotDrawnTwice)
{
    // First order: the 1τ marker at (τ, 0.632 K) marks the time constant.
    PlotOverlay overlay;
    add_characteristic_marks(first_order, app->slider_values(), app->last_curve(), overlay);
    EXPECT_FALSE(overlay.markers.empty());
    for (const PointMarker& marker : overlay.markers) {
        EXPECT_FALSE(std::abs(marker.at.x() - 1.0) < 0.02 && std::abs(marker.at.y() - 0.632) < 0.02);
        EXPECT_TRUE(marker.label.isEmpty());
    }

    // Resonance: the peak has its marker from the view.
    choose_mode(resonance);
    const auto rows = mode_characteristics(resonance, app->slider_values(), app->last_curve());
    PlotOverlay resonance_overlay;
    add_characteristic_marks(resonance, app->slider_values(), app->last_curve(), resonance_overlay);
    EXPECT_EQ(resonance_overlay.markers.size(), 2u);  // the two half-power crossings
    for (const PointMarker& marker : resonance_overlay.markers) {
        EXPECT_NE(marker.at.x(), *value_of(rows, "peak_ratio"));
    }
}

struct PastTheRangeCase {
    std::string name;
    double t_max, wn, zeta;
    std::optional<double> peak_time;  // the first peak, pi / omega_d; absent past the range
    bool settles;                     // within the range, for good
};

void PrintTo(const PastTheRangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class PastTheRange : public AppFixture, public ::testing::WithParamInterface<PastTheRangeCase> {};

// The settling marker, the rows (as --metrics prints them) and the marks tell the same story.
TEST_P(PastTheRange, MarkerRowsAndMarksAgree)
{
    const PastTheRangeCase& c = GetParam();
    choose_mode(second_order);
    app->set_slider_value("t_max", c.t_max);
    app->set_slider_value("wn", c.wn);
    app->set_slider_value("zeta", c.zeta);
    const auto rows = mode_characteristics(second_order, app->slider_values(), app->last_curve());
    const std::vector<VerticalSegment> marker = elements_of<VerticalSegment>(app->last_scene());
    PlotOverlay overlay;
    add_characteristic_marks(second_order, app->slider_values(), app->last_curve(), overlay);
    const auto mark_starting = [&](const QString& start) {
        return std::count_if(overlay.texts.begin(), overlay.texts.end(),
                             [&](const Text& text) { return text.text.startsWith(start); });
    };

    EXPECT_EQ(value_of(rows, "settling_time").has_value(), c.settles);
    EXPECT_EQ(value_of(rows, "settling_time_5").has_value(), c.settles);
    ASSERT_EQ(marker.size(), c.settles ? 1u : 0u);
    if (c.settles) EXPECT_EQ(marker[0].x, value_of(rows, "settling_time"));
    EXPECT_EQ(mark_starting(QStringLiteral("ts 2 %")), c.settles ? 1 : 0);

    if (c.peak_time) {
        ASSERT_TRUE(value_of(rows, "peak_time").has_value());
        EXPECT_NEAR(*value_of(rows, "peak_time"), *c.peak_time, app->last_curve().x[1]);
        EXPECT_TRUE(value_of(rows, "overshoot_percent").has_value());
    } else {
        EXPECT_EQ(value_of(rows, "peak_time"), std::nullopt);
        EXPECT_EQ(value_of(rows, "overshoot_percent"), std::nullopt);
        EXPECT_EQ(formatted_value(rows[2]), QStringLiteral("not reached within the x range"));
    }
    EXPECT_EQ(mark_starting(QStringLiteral("tp ")), c.peak_time ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PastTheRange,
    ::testing::Values(
        // In both bands at 50 s by chance; they are left again at 59.72 s (5 %) and 77.95 s (2 %).
        PastTheRangeCase{"ringing_to_the_end", 50.0, 5.0, 0.01, 0.62835, false},
        PastTheRangeCase{"swinging_after_the_end", 20.0, 1.81, 0.074, 1.74046, false},
        // Every peak as high: the first, at pi / 10 s.
        PastTheRangeCase{"undamped", 10.0, 10.0, 0.0, 0.31416, false},
        // Past K and still rising at 5 s; the peak comes at 6.41 s.
        PastTheRangeCase{"peak_past_the_range", 5.0, 0.5, 0.2, std::nullopt, false},
        PastTheRangeCase{"settles", 10.0, 3.0, 0.4, 1.14259, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane::testing
