// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/save_plot_dialog.h"

#include "window/file_actions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace quorvane {

namespace {

const QStringList suffixes{"png", "svg", "pdf"};
const QStringList format_names{"PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)"};

}  // namespace

SavePlotDialog::SavePlotDialog(const QString& path, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Save Plot As"));
    auto* form = new QFormLayout(this);

    auto* file_row = new QHBoxLayout;
    path_edit = new QLineEdit(path, this);
    path_edit->setAccessibleName(QStringLiteral("File name"));
    path_edit->setMinimumWidth(320);
    auto* browse_button = new QPushButton(QStringLiteral("&Browse…"), this);
    browse_button->setAccessibleName(QStringLiteral("Browse for a file"));
    QObject::connect(browse_button, &QPushButton::clicked, this, &SavePlotDialog::browse);
    file_row->addWidget(path_edit, 1);
    file_row->addWidget(browse_button);
    auto* file_label = new QLabel(QStringLiteral("&File:"), this);
    file_label->setBuddy(path_edit);
    form->addRow(file_label, file_row);

    format_choice = new QComboBox(this);
    format_choice->addItems(format_names);
    format_choice->setAccessibleName(QStringLiteral("File type"));
    form->addRow(QStringLiteral("&Type:"), format_choice);

    scale_choice = new QSpinBox(this);
    scale_choice->setRange(1, 8);
    scale_choice->setValue(default_png_scale);
    scale_choice->setSuffix(QStringLiteral("×"));
    scale_choice->setAccessibleName(QStringLiteral("PNG scale"));
    scale_choice->setToolTip(QStringLiteral("PNG pixels per pixel of the plot"));
    form->addRow(QStringLiteral("PNG &scale:"), scale_choice);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);

    const int chosen = suffixes.indexOf(QFileInfo(path).suffix().toLower());
    format_choice->setCurrentIndex(chosen < 0 ? 0 : chosen);
    scale_choice->setEnabled(format_choice->currentIndex() == 0);
    QObject::connect(format_choice, &QComboBox::currentIndexChanged, this, &SavePlotDialog::on_format_chosen);
    // A typed extension chooses the type too.
    QObject::connect(path_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int typed = suffixes.indexOf(QFileInfo(text).suffix().toLower());
        if (typed >= 0) {
            format_choice->setCurrentIndex(typed);
        }
    });
}

QString SavePlotDialog::path() const
{
    // A name without one of the three extensions gets the chosen type's.
    const QString text = path_edit->text();
    if (text.isEmpty() || suffixes.contains(QFileInfo(text).suffix().toLower())) {
        return text;
    }
    return text + u'.' + suffixes[format_choice->currentIndex()];
}

int SavePlotDialog::png_scale() const
{
    return scale_choice->value();
}

void SavePlotDialog::browse()
{
    QString filter = format_names[format_choice->currentIndex()];
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Save Plot As"), path_edit->text(),
                                                        format_names.join(QStringLiteral(";;")), &filter);
    if (chosen.isEmpty()) {
        return;
    }
    path_edit->setText(chosen);
    const int index = suffixes.indexOf(QFileInfo(chosen).suffix().toLower());
    format_choice->setCurrentIndex(index >= 0 ? index : int(format_names.indexOf(filter)));
}

// The type follows the extension: choosing a type rewrites it.
void SavePlotDialog::on_format_chosen(int index)
{
    scale_choice->setEnabled(index == 0);
    const QFileInfo info(path_edit->text());
    if (info.suffix().toLower() != suffixes[index]) {
        const QString base = info.suffix().isEmpty() ? path_edit->text() : path_edit->text().chopped(info.suffix().size() + 1);
        path_edit->setText(base + u'.' + suffixes[index]);
    }
}

}  // namespace quorvane
