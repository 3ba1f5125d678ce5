// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/make_action.h"

#include <QMenu>

namespace quorvane {

QAction* make_action(QObject* owner, const ActionSpec& spec, QMenu* menu)
{
    auto* action = new QAction(spec.text, owner);
    action->setShortcuts(spec.shortcuts);
    if (!spec.tip.isEmpty()) {
        action->setStatusTip(spec.tip);
        action->setToolTip(spec.tip);
    }
    action->setObjectName(spec.name);
    action->setCheckable(spec.checkable);
    if (menu != nullptr) {
        menu->addAction(action);
    }
    return action;
}

}  // namespace quorvane
