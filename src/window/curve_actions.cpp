// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/curve_actions.h"

#include "window/universal_system_app.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace quorvane {

namespace {

QAction* command(QMenu* menu, const QString& text, const QKeySequence& shortcut, const QString& tip)
{
    auto* action = new QAction(text, menu);
    action->setShortcut(shortcut);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    menu->addAction(action);
    return action;
}

// A push button mirroring `action`: its text, tip and enabled state, and a click triggers it.
QPushButton* action_button(QAction* action, const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(action->text(), parent);
    button->setObjectName(key);
    button->setAccessibleName(action->text());
    button->setToolTip(action->toolTip());
    button->setEnabled(action->isEnabled());
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    return button;
}

}  // namespace

CurveActions add_curve_actions(UniversalSystemApp& app)
{
    QMenu* menu = app.curves_menu();
    CurveActions actions;
    actions.pin = command(menu, QStringLiteral("Pin Current Curve"), QKeySequence(Qt::CTRL | Qt::Key_P),
                          QStringLiteral("Keep the current curve on the plot for comparison"));
    actions.clear = command(menu, QStringLiteral("Clear Pinned Curves"),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                            QStringLiteral("Remove every pinned curve"));
    actions.clear->setEnabled(false);
    menu->addSeparator();
    actions.characteristics = command(menu, QStringLiteral("Show Characteristics"), QKeySequence(Qt::CTRL | Qt::Key_I),
                                      QStringLiteral("Mark and list rise, peak and settling times or the resonance figures"));
    actions.characteristics->setCheckable(true);
    QObject::connect(actions.pin, &QAction::triggered, menu, [&app] { app.pin_current_curve(); });
    QObject::connect(actions.clear, &QAction::triggered, menu, [&app] { app.clear_pins(); });
    QObject::connect(actions.characteristics, &QAction::toggled, menu,
                     [&app](bool shown) { app.set_characteristics_shown(shown); });
    return actions;
}

CurveButtons make_curve_buttons(const CurveActions& actions, QWidget* parent)
{
    CurveButtons buttons;
    buttons.row = new QWidget(parent);
    auto* layout = new QHBoxLayout(buttons.row);
    layout->setContentsMargins(0, 0, 0, 0);
    buttons.pin = action_button(actions.pin, QStringLiteral("pin_curve"), buttons.row);
    buttons.clear = action_button(actions.clear, QStringLiteral("clear_pins"), buttons.row);
    layout->addWidget(buttons.pin);
    layout->addWidget(buttons.clear);
    layout->addStretch(1);
    return buttons;
}

}  // namespace quorvane
