// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/file_actions.h"

#include "io/app_files.h"
#include "io/figure_export.h"
#include "window/save_plot_dialog.h"
#include "window/universal_system_app.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>

namespace quorvane {

namespace {

const QString scenario_filter = QStringLiteral("Scenarios (*.json);;All files (*)");

// The folder and name last used, so each dialog starts where the user was.
struct Places {
    QString scenario = QDir::home().filePath(QStringLiteral("scenario.json"));
    QString plot = QDir::home().filePath(QStringLiteral("plot.png"));
    QString data = QDir::home().filePath(QStringLiteral("data.csv"));
};

QAction* add_action(UniversalSystemApp& app, const QString& text, const QString& keys, const QString& tip)
{
    auto* action = new QAction(text, app.main_window());
    action->setShortcut(QKeySequence(keys));
    action->setStatusTip(tip);
    action->setToolTip(tip);
    app.file_menu()->addAction(action);
    return action;
}

void report(UniversalSystemApp& app, const QString& title, const std::optional<QString>& error)
{
    if (error) {
        QString sentence = *error;
        sentence[0] = sentence[0].toUpper();
        QMessageBox::warning(app.main_window(), title, sentence + u'.');
    }
}

}  // namespace

void copy_plot(const UniversalSystemApp& app)
{
    QGuiApplication::clipboard()->setImage(plot_image(*app.plot_canvas(), default_png_scale));
}

void install_file_actions(UniversalSystemApp& app)
{
    QMainWindow* root = app.main_window();
    auto places = std::make_shared<Places>();

    QAction* open = add_action(app, QStringLiteral("&Open Scenario…"), QStringLiteral("Ctrl+O"),
                               QStringLiteral("Load a mode, its values, pins and characteristics from a file"));
    QObject::connect(open, &QAction::triggered, root, [&app, root, places] {
        const QString path = QFileDialog::getOpenFileName(root, QStringLiteral("Open Scenario"), places->scenario,
                                                          scenario_filter);
        if (!path.isEmpty()) {
            places->scenario = path;
            report(app, QStringLiteral("Open Scenario"), open_scenario_file(app, path));
        }
    });

    QAction* save = add_action(app, QStringLiteral("&Save Scenario…"), QStringLiteral("Ctrl+S"),
                               QStringLiteral("Save the mode, its values, pins and characteristics to a file"));
    QObject::connect(save, &QAction::triggered, root, [&app, root, places] {
        const QString path = QFileDialog::getSaveFileName(root, QStringLiteral("Save Scenario"), places->scenario,
                                                          scenario_filter);
        if (!path.isEmpty()) {
            places->scenario = path;
            report(app, QStringLiteral("Save Scenario"), save_scenario_file(app, path));
        }
    });

    QAction* save_plot = add_action(app, QStringLiteral("Save &Plot As…"), QStringLiteral("Ctrl+Shift+S"),
                                    QStringLiteral("Save the plot as PNG, SVG or PDF"));
    QObject::connect(save_plot, &QAction::triggered, root, [&app, root, places] {
        SavePlotDialog dialog(places->plot, root);
        if (dialog.exec() == QDialog::Accepted && !dialog.path().isEmpty()) {
            places->plot = dialog.path();
            report(app, QStringLiteral("Save Plot As"), save_plot_file(app, dialog.path(), dialog.png_scale()));
        }
    });

    QAction* copy = add_action(app, QStringLiteral("&Copy Plot"), QStringLiteral("Ctrl+C"),
                               QStringLiteral("Copy the plot to the clipboard as an image"));
    QObject::connect(copy, &QAction::triggered, root, [&app] { copy_plot(app); });

    QAction* export_data = add_action(app, QStringLiteral("&Export Data…"), QStringLiteral("Ctrl+E"),
                                      QStringLiteral("Save the curves' samples as CSV"));
    QObject::connect(export_data, &QAction::triggered, root, [&app, root, places] {
        const QString path = QFileDialog::getSaveFileName(root, QStringLiteral("Export Data"), places->data,
                                                          QStringLiteral("CSV files (*.csv);;All files (*)"));
        if (!path.isEmpty()) {
            places->data = path;
            report(app, QStringLiteral("Export Data"), export_data_file(app, path));
        }
    });

    app.file_menu()->addSeparator();
    QAction* quit = add_action(app, QStringLiteral("&Quit"), QStringLiteral("Ctrl+Q"), QStringLiteral("Close Quorvane"));
    QObject::connect(quit, &QAction::triggered, root, &QWidget::close);
}

}  // namespace quorvane
