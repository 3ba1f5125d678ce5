// SPDX-License-Identifier: GPL-3.0-or-later
// The information text breaks between phrases: never between a value and its unit, around
// «=», or after an operator, unless a phrase alone is wider than the room.
#include "window/phrase_breaks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvane {
namespace {

// Checks how broken_between_phrases splits one line of text into rows for a given room. Each case
// holds the line, the room and the exact rows expected, and one parameterised test compares them
// in order, so a lost space, a moved comma or an extra row fails.
struct PhraseCase {
    std::string name;
    QString line;
    int room;  // in characters
    QStringList rows;
};

// GoogleTest finds this through the argument's namespace and prints the case's name in a failure
// message, so it must stay beside PhraseCase.
void PrintTo(const PhraseCase& c, std::ostream* out)
{
    *out << c.name;
}

class BreaksBetweenPhrases : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(BreaksBetweenPhrases, IntoRowsAsFullAsThePhrasesAllow)
{
    // A row's width is its count of UTF-16 units, so the cases depend on no font; the Greek
    // letters and superscripts used here take one unit each.
    const auto characters = [](const QString& row) { return double(row.size()); };
    EXPECT_EQ(broken_between_phrases(GetParam().line, GetParam().room, characters), GetParam().rows);
}

// The rooms sit close to the limits. "Form: τ(dy/dt)" is 14 wide and " +" would just fit in 16,
// yet the operator must move down; "K=1.00, ωn=3.00," fills its 16 exactly and must stay whole.
INSTANTIATE_TEST_SUITE_P(
    Lines, BreaksBetweenPhrases,
    ::testing::Values(
        PhraseCase{"a_value_keeps_its_name_and_unit", QStringLiteral("K = 1.00, τ = 1.00 s"), 13,
                   {QStringLiteral("K = 1.00,"), QStringLiteral("τ = 1.00 s")}},
        PhraseCase{"an_operator_goes_with_what_follows", QStringLiteral("Form: τ(dy/dt) + y = Kx"), 16,
                   {QStringLiteral("Form: τ(dy/dt)"), QStringLiteral("+ y = Kx")}},
        PhraseCase{"the_second_order_equation", QStringLiteral("Form: d²y/dt² + 2ζωn(dy/dt) + ωn²y = Kωn²x"), 20,
                   {QStringLiteral("Form: d²y/dt²"), QStringLiteral("+ 2ζωn(dy/dt)"), QStringLiteral("+ ωn²y = Kωn²x")}},
        PhraseCase{"rows_keep_the_indent", QStringLiteral("  Rise time  0.123 s"), 12,
                   {QStringLiteral("  Rise time"), QStringLiteral("  0.123 s")}},
        PhraseCase{"values_without_spaces_break_after_commas", QStringLiteral("K=1.00, ωn=3.00, ζ=0.20"), 16,
                   {QStringLiteral("K=1.00, ωn=3.00,"), QStringLiteral("ζ=0.20")}},
        PhraseCase{"a_phrase_wider_than_the_room_breaks_inside", QStringLiteral("K = 1.00, τ = 1.00 s"), 6,
                   {QStringLiteral("K ="), QStringLiteral("1.00,"), QStringLiteral("τ ="), QStringLiteral("1.00 s")}},
        PhraseCase{"a_line_that_fits_stays", QStringLiteral("Equation: y(t) = K * x(t)"), 40,
                   {QStringLiteral("Equation: y(t) = K * x(t)")}}),
    [](const ::testing::TestParamInfo<PhraseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane
