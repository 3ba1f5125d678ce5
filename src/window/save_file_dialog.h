// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace quorvane {

/// Asks where to save a file of one kind: `title` on the dialog, starting at `start`, offering
/// `filter`. A name typed without an extension gets `suffix` (which the Open filters show), and
/// the dialog asks before replacing that file; a name with any extension is kept. Empty when
/// cancelled.
[[nodiscard]] QString ask_save_path(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                                    const QString& suffix);

}  // namespace quorvane
