// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quorvane {

/// The kind of file this program writes that `path`'s extension names ("PNG", "SVG", "PDF",
/// "JPEG", "CSV", "JSON", "GIF"), in any case; empty for another extension or none.
[[nodiscard]] QString extension_kind(const QString& path);

/// Why `writer` (an option or a command), which writes `kind`, may not save under `path`: its
/// extension names another kind the program writes, so that the file would read as what it is
/// not («the extension says PNG, but Save Scenario writes JSON»). Empty where it may.
[[nodiscard]] QString extension_mismatch(const QString& path, const QString& kind, const QString& writer);

}  // namespace quorvane
