// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/make_action.h"

#include <QMenu>

namespace quorvane {

// Fills a QAction from the text's fields and leaves its triggered signal unconnected; the header's
// template overload calls this first, then connects its slot to the action returned here.
QAction* make_action(QObject* owner, const ActionText& text, QMenu* menu)
{
    auto* action = new QAction(text.label, owner);
    action->setShortcuts(text.shortcuts);
    if (!text.tip.isEmpty()) {
        action->setStatusTip(text.tip);
        action->setToolTip(text.tip);
    }
    action->setObjectName(text.name);
    action->setCheckable(text.checkable);
    if (menu != nullptr) {
        menu->addAction(action);
    }
    return action;
}

}  // namespace quorvane
