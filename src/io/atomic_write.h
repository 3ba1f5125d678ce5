// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvane {

/// Writes `bytes` to `path` through a temporary file renamed over it, so an existing file
/// is either replaced whole or left untouched. Returns the error ("cannot write PATH: why").
[[nodiscard]] std::optional<QString> write_atomically(const QString& path, const QByteArray& bytes);

}  // namespace quorvane
