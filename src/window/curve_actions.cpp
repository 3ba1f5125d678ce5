// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/curve_actions.h"

#include "window/make_action.h"
#include "window/universal_system_app.h"
#include "window/wrapping_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

namespace quorvane {

namespace {

// A push button mirroring `action`: its text, tip and enabled state, and a click triggers it.
// In a narrow pane its caption takes two lines rather than lose its ends.
QPushButton* action_button(QAction* action, const QString& key, QWidget* parent)
{
    auto* button = new WrappingButton(action->text(), parent);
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
    QMainWindow* root = app.main_window();
    CurveActions actions;
    actions.pin = make_action(root,
                              {QStringLiteral("Pin Current Curve"), {QKeySequence(Qt::CTRL | Qt::Key_P)},
                               QStringLiteral("Keep the current curve on the plot for comparison"),
                               QStringLiteral("pin_current_curve")},
                              menu, [&app] { app.record_step(QStringLiteral("Pin Curve"), [&app] { app.pin_current_curve(); }); });
    actions.clear = make_action(root,
                                {QStringLiteral("Clear Pinned Curves"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
                                 QStringLiteral("Remove every pinned curve"), QStringLiteral("clear_pinned_curves")},
                                menu, [&app] { app.record_step(QStringLiteral("Clear Pinned Curves"), [&app] { app.clear_pins(); }); });
    actions.clear->setEnabled(false);
    menu->addSeparator();
    actions.characteristics =
        make_action(root,
                    {QStringLiteral("Show Characteristics"), {QKeySequence(Qt::CTRL | Qt::Key_I)},
                     QStringLiteral("Mark and list rise, peak and settling times or the resonance figures"),
                     QStringLiteral("show_characteristics"), true},
                    menu);
    // Toggled, not triggered: the window also sets it when a scenario is opened.
    QObject::connect(actions.characteristics, &QAction::toggled, root,
                     [&app](bool shown) {
                         app.record_step(shown ? QStringLiteral("Show Characteristics") : QStringLiteral("Hide Characteristics"),
                                         [&app, shown] { app.set_characteristics_shown(shown); });
                     });
    return actions;
}

namespace {

// The buttons side by side while the pane is wide enough for both, else one under the other:
// a narrow pane (a small window, presentation zoom) never cuts their captions.
class ButtonRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        auto* row = static_cast<QBoxLayout*>(layout());
        int needed = 0;
        for (int i = 0; i < row->count(); ++i) {
            if (QWidget* widget = row->itemAt(i)->widget()) {
                needed += widget->sizeHint().width() + row->spacing();
            }
        }
        const auto direction = width() >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (row->direction() != direction) {
            row->setDirection(direction);
        }
    }
};

}  // namespace

CurveButtons make_curve_buttons(const CurveActions& actions, QWidget* parent)
{
    CurveButtons buttons;
    buttons.row = new ButtonRow(parent);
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
