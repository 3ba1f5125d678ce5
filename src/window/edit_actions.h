// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu: undo and redo of every step, and typing a slider's value (F2, a
// double-click, or Set Value… for the focused or last moved slider).
#pragma once

#include <QObject>
#include "window/value_editor.h"

#include <QPointer>
#include <QString>

class QAction;
class QMenu;

namespace quorvane {

class DoubleSlider;
class UndoHistory;
class UniversalSystemApp;

/// The parameter a mode's commands act on when no slider was moved: ζ where there is one,
/// else τ, else the gain.
[[nodiscard]] QString main_parameter(const QString& mode);

class EditActions : public QObject {
    Q_OBJECT
public:
    /// Builds the Edit menu between File and View, parented to the main window.
    explicit EditActions(UniversalSystemApp& app);

    /// Opens the inline editor over the slider `key` of the current mode (replacing one open).
    ValueEditor* open_editor(const QString& key);
    /// The slider Set Value… edits: the focused one, else the last moved, else the mode's main one.
    [[nodiscard]] QString target_slider() const;
    /// The slider a sweep moves: the last moved, else the mode's main one.
    [[nodiscard]] QString sweep_target() const;
    /// The slider the user last moved, dragged or typed in this mode; empty when none.
    [[nodiscard]] const QString& last_moved() const { return moved; }
    /// Sets a typed value as the user's step.
    void apply_typed(const QString& key, double value);

    [[nodiscard]] QMenu* menu() const { return edit_menu; }
    [[nodiscard]] UndoHistory& history() const { return *steps; }
    [[nodiscard]] ValueEditor* editor() const { return open; }

    QAction* undo_action;
    QAction* redo_action;
    QAction* set_value_action;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(const QString& key, DoubleSlider* slider);

    UniversalSystemApp& app;
    QMenu* edit_menu;
    UndoHistory* steps;
    QString moved;
    QString moved_mode;
    QPointer<ValueEditor> open;
};

}  // namespace quorvane
