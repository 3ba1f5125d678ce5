// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/save_file_dialog.h"

#include <QFileDialog>

namespace quorvane {

// Runs a modal save dialog in which a file that does not exist yet may be named, and returns the
// first selected path, or an empty string without acceptance.
QString ask_save_path(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                      const QString& suffix)
{
    QFileDialog dialog(parent, title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace quorvane
