// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the menus is made here: one place sets its text, shortcuts, tips and
// name, so menus, buttons, tests and screen readers all see the same action.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <utility>

class QMenu;

namespace quorvane {

struct ActionText {
    QString label;                  // with '&' before the mnemonic; screen readers read it without
    QList<QKeySequence> shortcuts;  // the first is the one menus show
    QString tip;                    // status bar and tooltip
    QString name;                   // object name, for tests and lookups
    bool checkable = false;
};

/// A new action owned by `owner` (the main window), appended to `menu` unless it is null.
[[nodiscard]] QAction* make_action(QObject* owner, const ActionText& text, QMenu* menu);

/// The same, with `on_triggered` called on every trigger (with the checked state when it
/// takes a bool), in `owner`'s context.
template <typename Slot>
QAction* make_action(QObject* owner, const ActionText& text, QMenu* menu, Slot&& on_triggered)
{
    QAction* action = make_action(owner, text, menu);
    QObject::connect(action, &QAction::triggered, owner, std::forward<Slot>(on_triggered));
    return action;
}

}  // namespace quorvane
