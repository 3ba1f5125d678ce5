// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/extra_curve_actions.h"

#include "window/make_action.h"
#include "window/universal_system_app.h"

#include <QAction>
#include <QKeySequence>

namespace quorvane {

// Makes the two checkable view actions for the phase and the envelope and wires each to the app
// through record_step. A toggle passes the step's name and a function that applies the new state,
// so the display changes by way of the recorded step and not directly. The caller gets both
// actions back and chooses their owner and menu.
ExtraCurveActions make_extra_curve_actions(UniversalSystemApp& app, QObject* owner, QMenu* menu)
{
    ExtraCurveActions actions;
    actions.phase = make_action(owner,
                                {QStringLiteral("Show &Phase"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
                                 QStringLiteral("The phase lag φ on a right-hand axis (resonance)"),
                                 QStringLiteral("show_phase"), true},
                                menu);
    actions.envelope = make_action(owner,
                                   {QStringLiteral("Show &Envelope"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
                                    QStringLiteral("The decay envelope of the oscillation (second order)"),
                                    QStringLiteral("show_envelope"), true},
                                   menu);
    // Toggled, not triggered, as the characteristics: each change is one undo step.
    QObject::connect(actions.phase, &QAction::toggled, owner, [&app](bool on) {
        // The name follows the new state: checking the action records "Show Phase", unchecking it
        // "Hide Phase". Qt emits toggled only when the state changes, so setting the same state
        // again records nothing.
        app.record_step(on ? QStringLiteral("Show Phase") : QStringLiteral("Hide Phase"),
                        [&app, on] { app.set_phase_shown(on); });
    });
    // Connected on its own, so a change of the envelope is a step apart from the phase.
    QObject::connect(actions.envelope, &QAction::toggled, owner, [&app](bool on) {
        app.record_step(on ? QStringLiteral("Show Envelope") : QStringLiteral("Hide Envelope"),
                        [&app, on] { app.set_envelope_shown(on); });
    });
    return actions;
}

}  // namespace quorvane
