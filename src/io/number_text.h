// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quorvane {

/// The shortest text that reads back to exactly `value` ("0.1", "3", "1e-07"); locale-free.
[[nodiscard]] QString shortest_text(double value);

/// `text` as a JSON string literal, quotes included.
[[nodiscard]] QString json_string(const QString& text);

/// `text` safe for one line of a terminal or a message box: every control character
/// (C0, DEL, C1), format character (a direction override, say) and line or paragraph
/// separator written as \n, \t, \r or \u followed by four hex digits.
[[nodiscard]] QString escape_controls(const QString& text);

/// `text` shortened in its middle to «first…last» when it is longer than a line of a message
/// can hold (a number of a million digits echoed back, say); else `text` itself.
[[nodiscard]] QString elided_middle(const QString& text);

/// A message for a person: escaped as above, and every quoted part longer than a line can
/// hold (input echoed back, a key or a value) shortened in its middle to «first…last».
[[nodiscard]] QString readable_message(const QString& text);

}  // namespace quorvane
