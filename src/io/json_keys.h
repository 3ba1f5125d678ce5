// SPDX-License-Identifier: GPL-3.0-or-later
// What a JSON reader that keeps the last of repeated keys cannot tell: whether a key repeats.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvane {

/// A key given twice in one object of the well-formed JSON document `bytes`: its decoded
/// text and the byte offset of its second occurrence.
struct RepeatedKey {
    QString key;
    qsizetype offset = 0;
};

/// The first key that repeats within an object of `bytes`, which must be valid JSON.
[[nodiscard]] std::optional<RepeatedKey> first_repeated_key(const QByteArray& bytes);

}  // namespace quorvane
