// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/edit_actions.h"

#include "lesson/mode_catalogue.h"
#include "window/double_slider.h"
#include "window/make_action.h"
#include "window/undo_history.h"
#include "window/universal_system_app.h"
#include "window/value_editor.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace quorvane {

// Builds the Edit menu and decides which slider its commands act on. Sliders are watched from the
// start or as they are added: a user's move is noted with its mode, and F2 or a double-click opens
// the inline editor. A typed value is noted as a move too and then goes to the undo history. Where
// no slider is focused or moved, the choice falls back to the mode's main parameter, found here.
QString main_parameter(const QString& mode)
{
    const Mode* found = find_mode(mode);
    if (found == nullptr) {
        return {};
    }
    // The keys are the outer loop, so zeta wins over tau in whatever order the mode lists its
    // sliders.
    for (const char* key : {"zeta", "tau"}) {
        for (const SliderDefinition& slider : found->parameters) {
            if (slider.key == QLatin1String(key)) {
                return slider.key;
            }
        }
    }
    // A mode with neither key gives its first slider; one without parameters gives an empty key,
    // as an unknown mode does.
    return found->parameters.empty() ? QString() : found->parameters.front().key;
}

EditActions::EditActions(UniversalSystemApp& app) : QObject(app.main_window()), app(app)
{
    QMainWindow* root = app.main_window();
    edit_menu = new QMenu(QStringLiteral("&Edit"), root);
    root->menuBar()->insertMenu(app.view_menu()->menuAction(), edit_menu);
    steps = new UndoHistory(app, this);
    // The stack's actions carry the step's name: «Undo Damping Ratio (ζ) 0.40 → 0.55».
    undo_action = steps->stack()->createUndoAction(root, QStringLiteral("Undo"));
    undo_action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    undo_action->setObjectName(QStringLiteral("undo"));
    undo_action->setStatusTip(QStringLiteral("Take back the last step"));
    redo_action = steps->stack()->createRedoAction(root, QStringLiteral("Redo"));
    redo_action->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo_action->setObjectName(QStringLiteral("redo"));
    redo_action->setStatusTip(QStringLiteral("Make the step taken back again"));
    edit_menu->addAction(undo_action);
    edit_menu->addAction(redo_action);
    edit_menu->addSeparator();
    set_value_action = make_action(root,
                                   {QStringLiteral("Set &Value…"), {QKeySequence(Qt::CTRL | Qt::Key_L)},
                                    QStringLiteral("Type the value of the focused or last moved slider (F2 on a slider)"),
                                    QStringLiteral("set_value")},
                                   edit_menu, [this] { open_editor(target_slider()); });
    // Covers the sliders that exist now; the callback below covers those added later. A slider
    // missed by both would have no F2 editor and would never count as last moved.
    for (const auto& [key, slider] : app.slider_registry()) {
        watch(key, slider);
    }
    app.on_slider_added([this](const QString& key, DoubleSlider* slider) { watch(key, slider); });
}

void EditActions::watch(const QString& key, DoubleSlider* slider)
{
    slider->installEventFilter(this);
    // Moves by the user only: the program's set_value triggers no slider action.
    const auto mark = [this, key] {
        // The mode is kept with the key, so a move made in one mode does not choose the slider in
        // another.
        moved = key;
        moved_mode = app.current_mode();
    };
    connect(slider, &QAbstractSlider::actionTriggered, this, mark);
    // A press on the handle counts as a move even when the value stays the same.
    connect(slider, &QAbstractSlider::sliderPressed, this, mark);
}

bool EditActions::eventFilter(QObject* watched, QEvent* event)
{
    auto* slider = qobject_cast<DoubleSlider*>(watched);
    if (slider != nullptr) {
        const bool f2 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2;
        if (f2 || event->type() == QEvent::MouseButtonDblClick) {
            // The slider's object name serves as its registry key. Returning true keeps the key
            // press or double-click from reaching the slider as well.
            open_editor(slider->objectName());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString EditActions::target_slider() const
{
    auto* focused = qobject_cast<DoubleSlider*>(QApplication::focusWidget());
    const auto& registry = app.slider_registry();
    if (focused != nullptr) {
        const auto it = registry.find(focused->objectName());
        // The name alone is not enough: the registry must hold this very widget under it, or a
        // slider that is not the registered one could stand in for it.
        if (it != registry.end() && it->second == focused) {
            return it->first;
        }
    }
    // The last moved slider counts only in the mode it was moved in and while its key is still
    // registered.
    if (!moved.isEmpty() && moved_mode == app.current_mode() && registry.count(moved) != 0) {
        return moved;
    }
    return main_parameter(app.current_mode());
}

// Unlike target_slider, this ignores the keyboard focus: tabbing to another slider does not change
// what a sweep moves.
QString EditActions::sweep_target() const
{
    if (!moved.isEmpty() && moved_mode == app.current_mode() && app.slider_registry().count(moved) != 0) {
        return moved;
    }
    return main_parameter(app.current_mode());
}

ValueEditor* EditActions::open_editor(const QString& key)
{
    const auto it = app.slider_registry().find(key);
    if (it == app.slider_registry().end()) {
        return nullptr;
    }
    // The QPointer turns null when its editor is destroyed, so cancel is called only on one that
    // still exists. This keeps one editor open at a time.
    if (open) {
        open->cancel();
    }
    open = new ValueEditor(it->second, [this, key](double value) { apply_typed(key, value); });
    return open;
}

// The program's set_value triggers no slider action, so the marks set by watch would miss a typed
// value; the key and mode are noted here instead.
void EditActions::apply_typed(const QString& key, double value)
{
    moved = key;
    moved_mode = app.current_mode();
    steps->set_value(key, value);
}

}  // namespace quorvane
