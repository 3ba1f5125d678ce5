// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/file_actions.h"

#include "io/figure_export.h"
#include "io/number_text.h"
#include "window/app_files.h"
#include "window/save_file_dialog.h"
#include "window/make_action.h"
#include "window/save_plot_dialog.h"
#include "window/universal_system_app.h"
#include "window/window_settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>

namespace quorvane {

namespace {

// Fills the File menu and connects each action to a dialog and the function that does the work.
// The handlers for opening, saving and exporting follow one path: ask for a file, stop if the user
// cancels, do the work, and report an error if one comes back. They share one Places object, which
// gives each dialog its starting path and is updated along with the stored settings. Error texts
// pass through message_sentence before they are shown.
const QString scenario_filter = QStringLiteral("Scenarios (*.json);;All files (*)");

// The folder and name last used, so each dialog starts where the user was (the folder also
// in a later run).
struct Places {
    // The stored paths are read once, when the Places object is made. Later changes must go both
    // here, for this run, and to remember_path, for the next.
    QString scenario = remembered_path(QStringLiteral("scenario"), QDir::home().filePath(QStringLiteral("scenario.json")));
    QString plot = remembered_path(QStringLiteral("plot"), QDir::home().filePath(QStringLiteral("plot.png")));
    QString data = remembered_path(QStringLiteral("data"), QDir::home().filePath(QStringLiteral("data.csv")));
};

}  // namespace

// Turns "cannot read the file" into "Cannot read the file.", while "plot.png: no space left" about
// a file plot.png keeps its small p. The name is escaped before the comparison because the message
// is made readable too, and the two must be spelt alike to match.
QString message_sentence(const QString& error, const QString& path)
{
    // A message that starts with the file's name keeps the name as it is spelt.
    const QString name = escape_controls(QFileInfo(path).fileName());
    // Paths from the file system may hold control characters too.
    QString sentence = readable_message(error);
    // An empty sentence has no first character to change. The empty name is tested apart because
    // every string starts with an empty one, which would leave the capital out.
    if (!sentence.isEmpty() && (name.isEmpty() || !sentence.startsWith(name))) {
        sentence[0] = sentence[0].toUpper();
    }
    return sentence + u'.';
}

namespace {

// Does nothing without an error, so handlers can pass on a result without testing it. The warning
// is modal and returns once the user closes it.
void report(UniversalSystemApp& app, const QString& title, const std::optional<QString>& error, const QString& path)
{
    if (error) {
        QMessageBox::warning(app.main_window(), title, message_sentence(*error, path));
    }
}

}  // namespace

// For /a/b/x.json this gives the file itself if it exists, else /a/b if that is a folder, else the
// home folder.
QString open_dialog_start(const QString& remembered)
{
    const QFileInfo file(remembered);
    if (file.isFile()) {
        return file.absoluteFilePath();
    }
    // absolutePath is the folder that holds the file, not the file's own path.
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() ? folder.absoluteFilePath() : QDir::homePath();
}

void copy_plot(const UniversalSystemApp& app)
{
    QGuiApplication::clipboard()->setImage(plot_image(*app.plot_canvas(), default_png_scale));
}

void install_file_actions(UniversalSystemApp& app)
{
    QMainWindow* root = app.main_window();
    // The handlers run long after this function has returned, so each holds a share of the object.
    // Sharing one also lets Save Scenario start from the path Open Scenario has just used.
    auto places = std::make_shared<Places>();

    QAction* open = make_action(
        root, {QStringLiteral("&Open Scenario…"), {QKeySequence(QStringLiteral("Ctrl+O"))},
               QStringLiteral("Load a mode, its values, pins and characteristics from a file"), QStringLiteral("open_scenario")},
        app.file_menu());
    QObject::connect(open, &QAction::triggered, root, [&app, root, places] {
        const QString path = QFileDialog::getOpenFileName(root, QStringLiteral("Open Scenario"),
                                                          open_dialog_start(places->scenario), scenario_filter);
        // The dialog returns an empty path when the user cancels; nothing is then opened,
        // remembered or reported.
        if (!path.isEmpty()) {
            const std::optional<QString> error = open_scenario_file(app, path);
            // Save Scenario suggests the file opened, never one that failed to open.
            if (!error) {
                places->scenario = path;
                remember_path(QStringLiteral("scenario"), path);
                add_recent_scenario(path);
            }
            // Runs on success too, where error is empty and no box appears.
            report(app, QStringLiteral("Open Scenario"), error, path);
        }
    });

    QAction* save = make_action(
        root, {QStringLiteral("&Save Scenario…"), {QKeySequence(QStringLiteral("Ctrl+S"))},
               QStringLiteral("Save the mode, its values, pins and characteristics to a file"), QStringLiteral("save_scenario")},
        app.file_menu());
    QObject::connect(save, &QAction::triggered, root, [&app, root, places] {
        // A name typed without an extension gets .json, which Open's filter shows.
        const QString path =
            ask_save_path(root, QStringLiteral("Save Scenario"), places->scenario, scenario_filter, QStringLiteral("json"));
        if (!path.isEmpty()) {
            // The chosen path is remembered before the write, so after a failed save the dialog
            // starts from the same name. Open differs: it remembers a path only once the file has
            // loaded.
            places->scenario = path;
            remember_path(QStringLiteral("scenario"), path);
            const std::optional<QString> error = save_scenario_file(app, path);
            // Only a file that was written joins the recent scenarios.
            if (!error) add_recent_scenario(path);
            report(app, QStringLiteral("Save Scenario"), error, path);
        }
    });

    QAction* save_plot = make_action(
        root, {QStringLiteral("Save &Plot As…"), {QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
               QStringLiteral("Save the plot as PNG, SVG, PDF or JPEG"), QStringLiteral("save_plot_as")},
        app.file_menu());
    QObject::connect(save_plot, &QAction::triggered, root, [&app, root, places] {
        SavePlotDialog dialog(places->plot, root);
        // Both tests are needed: the dialog may be accepted while its path is empty, and then
        // there is nothing to write to.
        if (dialog.exec() == QDialog::Accepted && !dialog.path().isEmpty()) {
            places->plot = dialog.path();
            remember_path(QStringLiteral("plot"), dialog.path());
            // The PNG scale comes from the dialog, whereas Copy Plot uses default_png_scale.
            report(app, QStringLiteral("Save Plot As"), save_plot_file(app, dialog.path(), dialog.png_scale()),
                   dialog.path());
        }
    });

    QAction* copy = make_action(
        root, {QStringLiteral("&Copy Plot"), {QKeySequence(QStringLiteral("Ctrl+C"))},
               QStringLiteral("Copy the plot to the clipboard as an image"), QStringLiteral("copy_plot")},
        app.file_menu());
    QObject::connect(copy, &QAction::triggered, root, [&app] { copy_plot(app); });

    QAction* export_data = make_action(
        root, {QStringLiteral("&Export Data…"), {QKeySequence(QStringLiteral("Ctrl+E"))},
               QStringLiteral("Save the curves' samples as CSV"), QStringLiteral("export_data")},
        app.file_menu());
    QObject::connect(export_data, &QAction::triggered, root, [&app, root, places] {
        const QString path = ask_save_path(root, QStringLiteral("Export Data"), places->data,
                                           QStringLiteral("CSV files (*.csv);;All files (*)"), QStringLiteral("csv"));
        if (!path.isEmpty()) {
            // As with the scenario, the path is kept whether or not the export succeeds.
            places->data = path;
            remember_path(QStringLiteral("data"), path);
            report(app, QStringLiteral("Export Data"), export_data_file(app, path), path);
        }
    });

    app.file_menu()->addSeparator();
    QAction* quit = make_action(
        root, {QStringLiteral("&Quit"), {QKeySequence(QStringLiteral("Ctrl+Q"))},
               QStringLiteral("Close Quorvane"), QStringLiteral("quit")},
        app.file_menu());
    // Quits by closing the main window, so its close event is handled as for any other close.
    QObject::connect(quit, &QAction::triggered, root, &QWidget::close);
}

}  // namespace quorvane
