// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/save_plot_dialog.h"

#include "io/number_text.h"
#include "window/file_actions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

namespace quorvane {

namespace {

// Lets the user choose a path, a file type and an image scale, and keeps the path's extension and
// the type box in step. Typing or browsing to a known extension selects its type, and selecting a
// type rewrites the extension. Saving goes through accept(), which checks the extension, then
// refuses a folder, then asks before replacing a file. The type's index ties it together: it is
// the row in the box and the position in both lists below.
const QStringList suffixes{"png", "svg", "pdf", "jpg"};
// The order must match `suffixes`, since one index is used for both.
const QStringList format_names{"PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)",
                               "JPEG image (*.jpg *.jpeg)"};

// The type an extension names (any case), or -1.
int type_of(const QString& suffix)
{
    // "JPEG" and "jpg" both give 3, while "txt" and an empty extension give -1.
    const QString lower = suffix.toLower();
    return lower == u"jpeg" ? int(suffixes.indexOf(QStringLiteral("jpg"))) : int(suffixes.indexOf(lower));
}

// Tells whether the image scale applies. The index must be a valid one, as it is used on the list
// unchecked.
bool is_raster(int index)
{
    return suffixes[index] == u"png" || suffixes[index] == u"jpg";
}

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
    scale_choice->setAccessibleName(QStringLiteral("Image scale"));
    scale_choice->setToolTip(QStringLiteral("PNG or JPEG pixels per pixel of the plot"));
    form->addRow(QStringLiteral("Image &scale:"), scale_choice);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);

    const int chosen = type_of(QFileInfo(path).suffix());
    // Set before the signal is connected, so that the path handed in is not rewritten: "plot.txt"
    // selects PNG but keeps its text. The scale box is therefore enabled or disabled by hand here.
    format_choice->setCurrentIndex(chosen < 0 ? 0 : chosen);
    scale_choice->setEnabled(is_raster(format_choice->currentIndex()));
    QObject::connect(format_choice, &QComboBox::currentIndexChanged, this, &SavePlotDialog::on_format_chosen);
    // A typed extension chooses the type too.
    QObject::connect(path_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int typed = type_of(QFileInfo(text).suffix());
        // A half-typed extension such as "sv" names no type and leaves the choice alone.
        if (typed >= 0) {
            format_choice->setCurrentIndex(typed);
        }
    });
}

QString SavePlotDialog::path() const
{
    // A name without an extension gets the chosen type's; any other is kept, and refused
    // by path_problem() unless it is one of the types.
    const QString text = path_edit->text();
    if (text.isEmpty() || !QFileInfo(text).suffix().isEmpty()) {
        return text;
    }
    // "plot" with SVG chosen becomes "plot.svg"; the text in the field is not changed.
    return text + u'.' + suffixes[format_choice->currentIndex()];
}

std::optional<QString> SavePlotDialog::path_problem() const
{
    const QString suffix = QFileInfo(path()).suffix();
    if (path().isEmpty() || type_of(suffix) >= 0) {
        return std::nullopt;
    }
    return QStringLiteral("%1: unknown file type \".%2\"; allowed: .png, .svg, .pdf, .jpg, .jpeg")
        .arg(QFileInfo(path()).fileName(), suffix);
}

void SavePlotDialog::accept()
{
    if (const std::optional<QString> problem = path_problem()) {
        QMessageBox::warning(this, windowTitle(), escape_controls(*problem) + u'.');
        path_edit->setFocus();
        return;
    }
    // As a file dialog does: a folder is refused here, an existing file replaced only when asked.
    const QFileInfo target(path());
    if (target.isDir()) {
        QMessageBox::warning(this, windowTitle(),
                             escape_controls(QStringLiteral("%1 is a folder; give a file name").arg(path())));
        path_edit->setFocus();
        return;
    }
    // No is the default button, so pressing Enter at once does not replace the file.
    if (target.exists() &&
        QMessageBox::question(this, windowTitle(),
                              escape_controls(QStringLiteral("%1 already exists. Replace it?").arg(target.fileName())),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        path_edit->setFocus();
        return;
    }
    QDialog::accept();
}

int SavePlotDialog::png_scale() const
{
    return scale_choice->value();
}

void SavePlotDialog::browse()
{
    // Goes in as the filter to preselect and comes back as the one the user picked.
    QString filter = format_names[format_choice->currentIndex()];
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Save Plot As"), path_edit->text(),
                                                        format_names.join(QStringLiteral(";;")), &filter);
    if (chosen.isEmpty()) {
        return;
    }
    path_edit->setText(chosen);
    const int index = type_of(QFileInfo(chosen).suffix());
    // A known extension decides the type; otherwise the picked filter does. If that changes the
    // type, on_format_chosen() corrects the path: "plot" with the SVG filter becomes "plot.svg".
    format_choice->setCurrentIndex(index >= 0 ? index : int(format_names.indexOf(filter)));
}

// The type follows the extension: choosing a type rewrites it.
void SavePlotDialog::on_format_chosen(int index)
{
    scale_choice->setEnabled(is_raster(index));
    const QFileInfo info(path_edit->text());
    // An extension that already names this type stays as typed, so "plot.jpeg" is not turned into
    // "plot.jpg".
    if (type_of(info.suffix()) != index) {
        // Only the last extension and its dot are cut: for PDF, "plot.v2.png" loses 3 + 1
        // characters and becomes "plot.v2.pdf".
        const QString base = info.suffix().isEmpty() ? path_edit->text() : path_edit->text().chopped(info.suffix().size() + 1);
        path_edit->setText(base + u'.' + suffixes[index]);
    }
}

}  // namespace quorvane
