// SPDX-License-Identifier: GPL-3.0-or-later
// Where a scenario's problem lies is given as an editor shows it: lines from 1, and columns
// in characters, not bytes, on lines that hold ζ or other letters beyond ASCII.
#include "io/json_syntax.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(JsonPosition, CountsCharactersNotBytes)
{
    const QByteArray text = QStringLiteral("{\n  \"ζ\":\t1.,\n  \"é\\x\"}").toUtf8();
    struct Case {
        const char* at;  // the problem's first character
        int line;
        int column;
    };
    for (const Case c : {Case{"{", 1, 1}, Case{"1.", 2, 8}, Case{"\\x", 3, 5}}) {
        const qsizetype offset = text.indexOf(c.at);
        ASSERT_GE(offset, 0) << c.at;
        EXPECT_EQ(line_and_column(text, offset), std::make_pair(c.line, c.column)) << c.at;
    }
}

}  // namespace
}  // namespace quorvane
