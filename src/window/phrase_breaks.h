// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/cached_text_label.h"

#include <QString>
#include <QStringList>

namespace quorvane {

/// `line` with the spaces inside its phrases made non-breaking: an operator stays with what
/// follows it, «=» with both its sides and a unit with its number, so that «τ = 1.00 s» and
/// «+ y = Kx» read whole.
[[nodiscard]] QString with_phrases_glued(const QString& line);

/// The rows `line` takes in `room`, broken at spaces as broken_at_spaces breaks it but between
/// phrases only; a phrase wider than the room breaks at its own spaces after all, so that no
/// row is wider than it need be.
template <typename Width>
QStringList broken_between_phrases(const QString& line, double room, Width width)
{
    const QString glued = with_phrases_glued(line);
    if (glued == line) {
        return broken_at_spaces(line, room, width);
    }
    const auto unglued = [](QString row) { return row.replace(QChar::Nbsp, u' '); };
    const auto measured = [&](const QString& row) { return width(unglued(row)); };
    QStringList rows;
    for (const QString& row : broken_at_spaces(glued, room, measured)) {
        if (row.contains(QChar::Nbsp) && measured(row) > room) {
            rows += broken_at_spaces(unglued(row), room, width);
        } else {
            rows << unglued(row);
        }
    }
    return rows;
}

}  // namespace quorvane
