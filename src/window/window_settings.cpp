// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_settings.h"

#include "io/number_text.h"
#include "plot/plot_canvas.h"
#include "window/app_files.h"
#include "window/curve_actions.h"
#include "window/make_action.h"
#include "window/universal_system_app.h"
#include "window/view_actions.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>

#include <cmath>

namespace quorvane {

namespace {

// Keeps the window's settings in an INI file and puts them back at the next start. Each function
// opens its own short-lived SettingsStore, so values pass between them through the stored settings
// rather than through shared memory. Writers check usable() first, while readers take whatever the
// store returns and fall back on defaults. WindowSettings restores once while it is built, then
// writes zoom and characteristics as they change, and geometry and dock state when the window
// closes. The recent list is read afresh each time its menu is filled.
const QString recent_key = QStringLiteral("recent/scenarios");
const QString geometry_key = QStringLiteral("window/geometry");
const QString state_key = QStringLiteral("window/state");
const QString zoom_key = QStringLiteral("view/zoom");
const QString characteristics_key = QStringLiteral("view/characteristics");

// Applied on reading and before each rewrite, so a list edited by hand is put in order too. The
// first of several equal paths keeps its place: a, empty, b, a becomes a, b. A missing value gives
// an empty list.
QStringList clean_list(const QVariant& stored)
{
    QStringList paths;
    for (const QString& path : stored.toStringList()) {
        if (!path.isEmpty() && !paths.contains(path) && paths.size() < max_recent_scenarios) {
            paths << path;
        }
    }
    return paths;
}

}  // namespace

// `ok` is declared after `store` in the class, so the store already exists when its status is
// read. It keeps that first result when the store is replaced below, which is how usable() stays
// false.
SettingsStore::SettingsStore()
    : store(new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorvane"),
                          QStringLiteral("quorvane"))),
      ok(store->status() == QSettings::NoError)
{
    if (!ok) {
        // Read nothing from a file that did not parse, and never write over it.
        delete store;
        store = new QSettings(QString(), QSettings::IniFormat);
    }
}

SettingsStore::~SettingsStore()
{
    // Destroying a QSettings writes its pending changes, so the next store opened sees them.
    delete store;
}

QString remembered_path(const QString& dialog, const QString& fallback)
{
    const SettingsStore store;
    const QString folder = store.settings().value(QStringLiteral("folders/") + dialog).toString();
    // A folder deleted or unmounted since it was kept counts as not remembered.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return fallback;
    }
    // Only the folder is remembered: /data/runs with the fallback /home/plot.png gives
    // /data/runs/plot.png.
    return QDir(folder).filePath(QFileInfo(fallback).fileName());
}

void remember_path(const QString& dialog, const QString& path)
{
    const SettingsStore store;
    if (store.usable()) {
        store.settings().setValue(QStringLiteral("folders/") + dialog, QFileInfo(path).absolutePath());
    }
}

QStringList recent_scenarios()
{
    const SettingsStore store;
    return clean_list(store.settings().value(recent_key));
}

void add_recent_scenario(const QString& path)
{
    const SettingsStore store;
    if (!store.usable()) return;
    QStringList paths = clean_list(store.settings().value(recent_key));
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing before prepending moves a known path to the front instead of listing it twice. A
    // new path on a full list makes nine, and the cut to eight below drops the oldest.
    paths.removeAll(absolute);
    paths.prepend(absolute);
    store.settings().setValue(recent_key, paths.mid(0, max_recent_scenarios));
}

void remove_recent_scenario(const QString& path)
{
    const SettingsStore store;
    if (!store.usable()) return;
    QStringList paths = clean_list(store.settings().value(recent_key));
    // Matches the exact stored text, so `path` has to be the absolute form that
    // add_recent_scenario wrote.
    paths.removeAll(path);
    store.settings().setValue(recent_key, paths);
}

void clear_recent_scenarios()
{
    const SettingsStore store;
    if (store.usable()) {
        store.settings().remove(recent_key);
    }
}

WindowSettings::WindowSettings(UniversalSystemApp& app) : QObject(app.main_window()), app(app)
{
    QMainWindow* root = app.main_window();
    QMenu* file = app.file_menu();
    recent = new QMenu(QStringLiteral("Open &Recent"), root);
    recent->menuAction()->setObjectName(QStringLiteral("open_recent"));
    // After Open Scenario… when the File menu has it, else first.
    QAction* before = file->actions().value(0);
    for (qsizetype i = 0; i < file->actions().size(); ++i) {
        if (file->actions()[i]->objectName() == QLatin1String("open_scenario")) {
            // When Open Scenario is the last entry, value(i + 1) is null, and insertMenu then
            // appends.
            before = file->actions().value(i + 1);
        }
    }
    file->insertMenu(before, recent);
    connect(recent, &QMenu::aboutToShow, this, [this] { fill_recent_menu(); });
    fill_recent_menu();

    // Runs before the connections below, so putting the stored values back does not trigger their
    // writes.
    restore();
    ViewActions* view = app.view_actions();
    const auto keep_zoom = [this, view] {
        // The zoom of presentation mode is temporary and must not replace the user's own.
        if (!view->presenting()) {
            const SettingsStore store;
            if (store.usable()) store.settings().setValue(zoom_key, view->zoom());
        }
    };
    for (QAction* action : {view->zoom_in_action, view->zoom_out_action, view->actual_size_action}) {
        // Slots run in the order they were connected, so whatever changes the zoom on this signal
        // must be connected earlier for the new value to be the one stored.
        connect(action, &QAction::triggered, this, keep_zoom);
    }
    connect(app.curve_actions().characteristics, &QAction::toggled, this, [](bool shown) {
        const SettingsStore store;
        if (store.usable()) store.settings().setValue(characteristics_key, shown);
    });
    root->installEventFilter(this);
}

void WindowSettings::restore()
{
    const SettingsStore store;
    QSettings& settings = store.settings();
    QMainWindow* root = app.main_window();
    const QRect before = root->geometry();
    if (settings.contains(geometry_key) && root->restoreGeometry(settings.value(geometry_key).toByteArray())) {
        // A geometry no screen shows (a monitor since unplugged) is dropped.
        bool seen = false;
        for (const QScreen* screen : QGuiApplication::screens()) {
            // Any overlap with a screen is enough, even if most of the window lies outside it.
            seen = seen || screen->availableGeometry().intersects(root->frameGeometry());
        }
        if (!seen) {
            // Clears a restored maximized or full-screen state first, so that the earlier
            // rectangle applies to a normal window.
            root->setWindowState(Qt::WindowNoState);
            root->setGeometry(before);
        }
    }
    if (settings.contains(state_key)) {
        root->restoreState(settings.value(state_key).toByteArray());
    }
    bool number = false;
    const double zoom = settings.value(zoom_key).toDouble(&number);
    // A missing, non-numeric or out-of-range zoom is ignored rather than clamped, leaving the
    // present zoom.
    if (number && std::isfinite(zoom) && zoom >= PlotCanvas::min_zoom && zoom <= PlotCanvas::max_zoom) {
        app.view_actions()->set_zoom(zoom);
    }
    const QVariant characteristics = settings.value(characteristics_key);
    if (characteristics.isValid()) {
        const QString text = characteristics.toString();
        // Compared as text because an INI file hands a boolean back as a string; any other text
        // leaves the view as it is.
        if (text == QLatin1String("true")) {
            app.set_characteristics_shown(true);
        }
    }
}

void WindowSettings::save_window() const
{
    const SettingsStore store;
    if (store.usable()) {
        store.settings().setValue(geometry_key, app.main_window()->saveGeometry());
        store.settings().setValue(state_key, app.main_window()->saveState());
    }
}

bool WindowSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == app.main_window() && event->type() == QEvent::Close) {
        // The window as the user left it, not as presentation mode shows it.
        if (app.view_actions()->presenting()) {
            app.view_actions()->set_presentation(false);
        }
        save_window();
    }
    // The filter only observes: the close event still goes on to the window.
    return QObject::eventFilter(watched, event);
}

void WindowSettings::fill_recent_menu()
{
    recent->clear();
    const QStringList paths = recent_scenarios();
    int number = 1;
    for (const QString& path : paths) {
        QString name = QFileInfo(path).fileName();
        // A single & would mark a shortcut letter: R&D.json has to be written R&&D.json to show as
        // R&D.json.
        name.replace(u'&', QStringLiteral("&&"));
        // The name is substituted last, so a %1 or %2 inside it stays as it is. With at most eight
        // entries, each number is a single-digit shortcut.
        QAction* entry = recent->addAction(QStringLiteral("&%1 %2").arg(number++).arg(name));
        entry->setToolTip(path);
        entry->setStatusTip(path);
        connect(entry, &QAction::triggered, this, [this, path] {
            if (const std::optional<QString> error = open_recent(path)) {
                QString sentence = *error;
                // Indexes the first character, so an error message must never be empty.
                sentence[0] = sentence[0].toUpper();
                QMessageBox::warning(app.main_window(), QStringLiteral("Open Recent"), sentence + u'.');
            }
        });
    }
    if (!paths.isEmpty()) {
        recent->addSeparator();
    }
    QAction* clear = make_action(app.main_window(),
                                 {QStringLiteral("&Clear Recent"), {}, QStringLiteral("Empty the list of recent scenarios"),
                                  QStringLiteral("clear_recent")},
                                 recent, [this] { clear_recent_scenarios(); fill_recent_menu(); });
    // clear() deletes only actions the menu owns, so this hands the action over for the next
    // refill to delete.
    clear->setParent(recent);
    clear->setEnabled(!paths.isEmpty());
    recent->menuAction()->setEnabled(true);
}

std::optional<QString> WindowSettings::open_recent(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        remove_recent_scenario(path);
        fill_recent_menu();
        return QStringLiteral("%1: it no longer exists; it was removed from the list")
            .arg(escape_controls(QFileInfo(path).fileName()));
    }
    // A file that exists but fails to open stays in the list, and neither its position nor the
    // remembered folder changes.
    if (std::optional<QString> error = open_scenario_file(app, path)) {
        return error;
    }
    add_recent_scenario(path);
    remember_path(QStringLiteral("scenario"), path);
    return std::nullopt;
}

}  // namespace quorvane
