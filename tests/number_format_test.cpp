// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/number_format.h"

#include <gtest/gtest.h>

#include <clocale>

namespace quorvane {
namespace {

// Checks the text that fixed() returns for a double and a number of decimals, comparing whole
// strings so that trailing zeros count too. The table covers rounding, and a separate test covers
// the decimal separator under a German locale.
struct FormatCase {
    double value;
    int decimals;
    const char* expected;
};

class FixedFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FixedFormat, RoundsTheExactDoubleTiesToEven)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(fixed(c.value, c.decimals).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedFormat,
                         ::testing::Values(FormatCase{1.0, 2, "1.00"}, FormatCase{0.4, 2, "0.40"},
                                           // exact binary ties go to the even digit
                                           FormatCase{2.25, 1, "2.2"}, FormatCase{2.75, 1, "2.8"},
                                           FormatCase{0.125, 2, "0.12"}, FormatCase{0.375, 2, "0.38"},
                                           // 1.005 and 0.15 are stored just below their ties
                                           FormatCase{1.005, 2, "1.00"}, FormatCase{0.15, 1, "0.1"},
                                           FormatCase{1.02, 1, "1.0"}, FormatCase{5.0277, 2, "5.03"},
                                           FormatCase{2.8, 2, "2.80"}, FormatCase{50.0, 1, "50.0"}));

TEST(FixedFormatLocale, UsesAPointWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(fixed(2.5, 2).toStdString(), "2.50");
    // setlocale returns null where the German locale is not installed, and nothing has changed
    // then. Otherwise "C" is set, so later tests in this process don't inherit the comma.
    if (previous != nullptr) std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace quorvane
