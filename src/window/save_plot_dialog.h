// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace quorvane {

/// Asks where to save the plot, as PNG, SVG, PDF or JPEG, and at which PNG or JPEG scale.
class SavePlotDialog : public QDialog {
    Q_OBJECT
public:
    /// Starts with `path`, its type chosen from its extension (PNG otherwise), at scale 2.
    SavePlotDialog(const QString& path, QWidget* parent);

    /// The chosen file, with the chosen type's extension when it has none.
    [[nodiscard]] QString path() const;
    [[nodiscard]] int png_scale() const;

    /// Why the chosen file cannot be saved (an extension of no known type), if it cannot.
    [[nodiscard]] std::optional<QString> path_problem() const;

    /// Closes only for a file it can save; otherwise says why and stays open.
    void accept() override;

private:
    void browse();
    void on_format_chosen(int index);

    QLineEdit* path_edit;
    QComboBox* format_choice;
    QSpinBox* scale_choice;
};

}  // namespace quorvane
