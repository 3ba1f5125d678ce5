// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace quorvane {

/// Asks where to save the plot, as PNG, SVG or PDF, and at which PNG scale.
class SavePlotDialog : public QDialog {
    Q_OBJECT
public:
    /// Starts with `path`, its type chosen from its extension (PNG otherwise), at scale 2.
    SavePlotDialog(const QString& path, QWidget* parent);

    /// The chosen file, with the chosen type's extension when it has none of the three.
    [[nodiscard]] QString path() const;
    [[nodiscard]] int png_scale() const;

private:
    void browse();
    void on_format_chosen(int index);

    QLineEdit* path_edit;
    QComboBox* format_choice;
    QSpinBox* scale_choice;
};

}  // namespace quorvane
