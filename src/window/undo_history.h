// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history: every step a user takes, as the state before and after it. Slider steps
// hold the values they changed; other steps (mode, pins, characteristics, an opened
// scenario) hold the whole state. Undo and redo go through the window's own setters.
#pragma once

#include "io/scenario.h"
#include "lesson/views.h"

#include <QObject>
#include <QString>

#include <functional>

class QUndoStack;

namespace quorvane {

class DoubleSlider;
class UniversalSystemApp;

class UndoHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int limit = 200;
    /// Key presses on one slider at most this far apart make one step.
    static constexpr qint64 burst_ms = 600;

    /// Records `app`'s sliders (those there now and those to come) and its other steps.
    explicit UndoHistory(UniversalSystemApp& app, QObject* parent);

    [[nodiscard]] QUndoStack* stack() const { return undo_stack; }

    /// A step that sets the sliders in `after` (every key also in `before`): done now through
    /// the sliders, or, with `already_shown`, recorded as the user has already made it.
    void push_sliders(const QString& text, const SliderValues& before, const SliderValues& after,
                      bool already_shown);
    /// A key press that set the sliders `before` → `after` (already shown); presses with the
    /// same `burst_key` each within burst_ms of the last make one step, named by
    /// values_step_text(`prefix`, …).
    void push_key_step(const QString& burst_key, const QString& prefix, const SliderValues& before,
                       const SliderValues& after);
    /// A typed value: one step, unless it is the value the slider has.
    void set_value(const QString& key, double value);
    /// Runs `change` and records it as one step named `text` when it changed the state.
    void record(const QString& text, const std::function<void()>& change);

    /// Milliseconds on a steady clock, for key bursts; tests replace it.
    std::function<qint64()> clock;

    /// «Damping Ratio (ζ) 0.40 → 0.55»: the slider's caption and both values.
    [[nodiscard]] QString slider_step_text(const QString& key, double before, double after) const;

    /// «Pole: Damping Ratio (ζ) 0.40 → 0.55, Natural Frequency (ωn) 3.00 → 3.20»: `prefix`, then
    /// each slider whose value differs.
    [[nodiscard]] QString values_step_text(const QString& prefix, const SliderValues& before,
                                           const SliderValues& after) const;

    /// Shows `state` by the fewest setter calls: the mode only when it differs.
    void restore(const Scenario& state);
    /// Sets `values` on the sliders of the current mode.
    void restore(const SliderValues& values);

private:
    void watch(const QString& key, DoubleSlider* slider);

    UniversalSystemApp& app;
    QUndoStack* undo_stack;
    bool applying = false;
    // A drag in progress and a key press about to change a value.
    QString drag_key;
    double drag_before = 0.0;
    QString pressed_key;
    double pressed_before = 0.0;
};

/// The text of a value in a step's name: at least two decimals ("0.40"), more when needed.
[[nodiscard]] QString step_number(double value);

}  // namespace quorvane
