// SPDX-License-Identifier: GPL-3.0-or-later
// What the window remembers between runs: its geometry and docks, the zoom, the view
// toggles, the folder of each file dialog and the recent scenarios. Never the mode or the
// values: every run starts in the first mode at its initial values.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QMenu;
class QSettings;

namespace quorvane {

class UniversalSystemApp;

inline constexpr int max_recent_scenarios = 8;

/// The settings store; an unreadable or malformed file reads as empty.
class SettingsStore {
public:
    SettingsStore();
    ~SettingsStore();
    [[nodiscard]] QSettings& settings() const { return *store; }
    /// False when the file exists but could not be read or parsed.
    [[nodiscard]] bool usable() const { return ok; }

private:
    QSettings* store;
    bool ok;
};

/// The folder last used in `dialog` with `fallback`'s file name, or `fallback`.
[[nodiscard]] QString remembered_path(const QString& dialog, const QString& fallback);
/// Keeps the folder of `path` for `dialog`.
void remember_path(const QString& dialog, const QString& path);

/// The recent scenarios, newest first, at most 8.
[[nodiscard]] QStringList recent_scenarios();
/// Puts `path` first among the recent scenarios.
void add_recent_scenario(const QString& path);
void remove_recent_scenario(const QString& path);
void clear_recent_scenarios();

/// Restores what was kept on `app`'s window (call before it is shown), keeps each change
/// as it happens, and adds File › Open Recent after Open Scenario….
class WindowSettings : public QObject {
    Q_OBJECT
public:
    explicit WindowSettings(UniversalSystemApp& app);

    /// Opens a recent scenario; one that no longer exists leaves the list. The message for
    /// the user when it could not be opened.
    std::optional<QString> open_recent(const QString& path);
    [[nodiscard]] QMenu* recent_menu() const { return recent; }
    /// Writes the geometry and dock state (also done when the window closes).
    void save_window() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restore();
    void fill_recent_menu();

    UniversalSystemApp& app;
    QMenu* recent;
};

}  // namespace quorvane
