// SPDX-License-Identifier: GPL-3.0-or-later
// What Qt's JSON reader lets through or words poorly: a strict look at the bytes of a document
// before it is parsed, for numbers and strings as RFC 8259 writes them and for the common slips
// (a leading zero, hex, single quotes, an object left open, a document that is no object).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

namespace quorvane {

/// 1-based line and column of the byte at `offset` of `bytes`, as an editor shows them.
[[nodiscard]] std::pair<int, int> line_and_column(const QByteArray& bytes, qsizetype offset);

/// The first thing in `bytes` that keeps it from being a JSON object as RFC 8259 writes one,
/// as a message naming it, where it is and what is allowed; nothing when the tokens are sound.
/// Not looked at: the order of tokens (a missing comma or colon), left to the parser; what
/// follows the object; and control characters in keys, which no scenario key has and the
/// key checks refuse by name.
[[nodiscard]] std::optional<QString> json_syntax_problem(const QByteArray& bytes);

}  // namespace quorvane
