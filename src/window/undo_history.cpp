// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/undo_history.h"

#include "lesson/mode_catalogue.h"
#include "window/double_slider.h"
#include "window/universal_system_app.h"
#include "window/value_editor.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace quorvane {

namespace {

// Turns what the user does in the window into steps on an undo stack, each holding the values
// before and after. Slider signals become steps in watch(): a drag is one step at its release, and
// key presses close together merge into one. Other changes come through record(), which compares
// the whole state around the change. Both kinds of step go back through restore(), which keeps
// `applying` set so that the signals it causes are not recorded anew. The stack calls redo() on
// every push, so a step the user already sees skips that first call.
enum CommandId { key_burst = 1 };

// Sets the flag while the history itself changes the window, so that nothing it does is
// recorded again.
struct Applying {
    explicit Applying(bool& flag) : flag(flag), was(flag) { flag = true; }
    // Puts back the earlier value and not false, so that a guard inside another leaves the flag
    // set until the outer one ends.
    ~Applying() { flag = was; }
    bool& flag;
    bool was;
};

class SliderStep : public QUndoCommand {
public:
    SliderStep(UndoHistory& history, const QString& text, SliderValues before, SliderValues after, bool shown)
        : QUndoCommand(text), history(history), before(std::move(before)), after(std::move(after)), skip_redo(shown)
    {
    }

    void undo() override { history.restore(before); }
    void redo() override
    {
        // The exchange reads the flag and clears it, so only the first redo(), the one made by the
        // push, is skipped.
        if (!std::exchange(skip_redo, false)) {
            history.restore(after);
        }
    }

    // Key presses on one slider merge while each follows the last within the burst time.
    int id() const override { return burst ? key_burst : -1; }
    bool mergeWith(const QUndoCommand* command) override
    {
        // The stack offers only commands with the same id, and key_burst is returned by this class
        // alone, so the cast holds.
        const auto* next = static_cast<const SliderStep*>(command);
        // The gap counts from the last merged press, not the first: presses at 0, 500 and 1000 ms
        // make one step, while a gap of 601 ms starts another.
        if (!next->burst || next->key != key || next->time - time > UndoHistory::burst_ms) {
            return false;
        }
        // A press may change fewer sliders than the burst did (ζ held at its end while ωn
        // moves on): the burst keeps every slider it changed, each from its first value.
        for (const auto& [slider, value] : next->before) {
            before.try_emplace(slider, value);
        }
        for (const auto& [slider, value] : next->after) {
            after.insert_or_assign(slider, value);
        }
        // Moves the burst's end forward, which lets a long run of presses go on merging.
        time = next->time;
        // Without a prefix `key` must be a slider in both maps, since at() throws otherwise. With
        // one, `key` may be any name for the group.
        setText(prefix.isEmpty() ? history.slider_step_text(key, before.at(key), after.at(key))
                                 : history.values_step_text(prefix, before, after));
        // Presses that lead back to the start, such as 0.40 to 0.41 and back, leave nothing to
        // undo, and the stack drops an obsolete step after merging.
        setObsolete(after == before);
        return true;
    }

    bool burst = false;
    QString key;     // the slider, or what else groups the presses
    QString prefix;  // a step of several sliders: the name before their values
    qint64 time = 0;

private:
    UndoHistory& history;
    SliderValues before;
    SliderValues after;
    bool skip_redo;
};

class StateStep : public QUndoCommand {
public:
    StateStep(UndoHistory& history, const QString& text, Scenario before, Scenario after)
        : QUndoCommand(text), history(history), before(std::move(before)), after(std::move(after))
    {
    }
    void undo() override { history.restore(before); }
    void redo() override
    {
        if (!std::exchange(skip_redo, false)) {
            history.restore(after);
        }
    }

private:
    UndoHistory& history;
    Scenario before;
    Scenario after;
    bool skip_redo = true;  // recorded after the user made it
};

}  // namespace

QString step_number(double value)
{
    // "0.4" becomes "0.40" and "3" becomes "3.00", while "0.125" and exponent forms stay as the
    // editor writes them.
    const QString text = editor_text(value);
    const qsizetype point = text.indexOf(u'.');
    if (text.contains(u'e') || (point >= 0 && text.size() - point - 1 >= 2)) {
        return text;
    }
    return QString::number(value, 'f', 2);
}

UndoHistory::UndoHistory(UniversalSystemApp& app, QObject* parent)
    : QObject(parent), app(app), undo_stack(new QUndoStack(this))
{
    // Qt accepts a limit only while the stack is empty, so this comes before any push.
    undo_stack->setUndoLimit(limit);
    // The lambda's call operator is const, and the shared pointer still lets it start the timer on
    // first use.
    clock = [timer = std::make_shared<QElapsedTimer>()] {
        if (!timer->isValid()) timer->start();
        return timer->elapsed();
    };
    // The hook below reports only sliders made later, so those already there are watched here.
    for (const auto& [key, slider] : app.slider_registry()) {
        watch(key, slider);
    }
    app.on_slider_added([this](const QString& key, DoubleSlider* slider) { watch(key, slider); });
    app.set_step_recorder([this](const QString& text, const std::function<void()>& change) { record(text, change); });
}

void UndoHistory::watch(const QString& key, DoubleSlider* slider)
{
    connect(slider, &QAbstractSlider::sliderPressed, this, [this, key, slider] {
        drag_key = key;
        drag_before = slider->value();
    });
    connect(slider, &QAbstractSlider::sliderReleased, this, [this, key, slider] {
        // A drag that ends where it began is no step.
        if (drag_key == key && slider->value() != drag_before) {
            push_sliders(slider_step_text(key, drag_before, slider->value()), {{key, drag_before}},
                         {{key, slider->value()}}, true);
        }
        drag_key.clear();
    });
    // A key, the wheel or a click beside the handle: the slider announces the action, then moves.
    connect(slider, &QAbstractSlider::actionTriggered, this, [this, key, slider] {
        // Qt emits this signal before the value changes, so value() is still the old one. Moves
        // during a drag come here too and are left to the release handler.
        if (!slider->isSliderDown() && !applying) {
            pressed_key = key;
            pressed_before = slider->value();
            // An action that does not move the slider (at its end) leaves nothing pending.
            QMetaObject::invokeMethod(this, [this] { pressed_key.clear(); }, Qt::QueuedConnection);
        }
    });
    connect(slider, &DoubleSlider::value_changed, this, [this, key](double value) {
        // Changes without a slider action, such as a sweep's frames or a loaded scenario, find no
        // matching pressed key and are ignored.
        if (pressed_key != key || applying) {
            return;
        }
        pressed_key.clear();
        auto* step = new SliderStep(*this, slider_step_text(key, pressed_before, value), {{key, pressed_before}},
                                    {{key, value}}, true);
        // These fields must be set before the push, which at once compares them with the step on
        // top of the stack.
        step->burst = true;
        step->key = key;
        step->time = clock();
        undo_stack->push(step);
    });
}

QString UndoHistory::slider_step_text(const QString& key, double before, double after) const
{
    const auto it = app.slider_registry().find(key);
    // A slider the current mode lacks is named by its key.
    const QString caption = it != app.slider_registry().end() ? it->second->accessibleName() : key;
    // Both ends with the same decimals: two, as the panel shows the values («1.00 → 0.51», not
    // «1.00000 → 0.51013»), or as many more as tell them apart («0.5101 → 0.5104»).
    constexpr int most_places = 6;
    QString from;
    QString to;
    // Both texts start empty and equal, so the loop runs at least once. 0.5101 and 0.5104 look
    // alike at two and three places and stop it at four.
    for (int places = 2; places <= most_places && from == to; ++places) {
        from = QString::number(before, 'f', places);
        to = QString::number(after, 'f', places);
    }
    // Values that differ only beyond six places fall back to the editor's notation.
    if (from == to && before != after) {
        from = step_number(before);
        to = step_number(after);
    }
    return QStringLiteral("%1 %2 → %3").arg(caption, from, to);
}

void UndoHistory::push_sliders(const QString& text, const SliderValues& before, const SliderValues& after,
                               bool already_shown)
{
    undo_stack->push(new SliderStep(*this, text, before, after, already_shown));
}

QString UndoHistory::values_step_text(const QString& prefix, const SliderValues& before,
                                      const SliderValues& after) const
{
    QStringList changes;
    const Mode* mode = find_mode(app.current_mode());
    // Walks the mode's own list, so changes are named in that order and not in the map's key
    // order. An unknown mode yields the prefix alone.
    for (const SliderDefinition& slider : mode != nullptr ? all_sliders(*mode) : std::vector<SliderDefinition>{}) {
        const auto was = before.find(slider.key);
        const auto now = after.find(slider.key);
        if (was != before.end() && now != after.end() && was->second != now->second) {
            changes << slider_step_text(slider.key, was->second, now->second);
        }
    }
    return changes.isEmpty() ? prefix : prefix + QStringLiteral(": ") + changes.join(QStringLiteral(", "));
}

void UndoHistory::push_key_step(const QString& burst_key, const QString& prefix, const SliderValues& before,
                                const SliderValues& after)
{
    // A press that moves nothing neither adds a step nor prolongs the burst.
    if (applying || after == before) {
        return;
    }
    auto* step = new SliderStep(*this, values_step_text(prefix, before, after), before, after, true);
    step->burst = true;
    step->key = burst_key;
    step->prefix = prefix;
    step->time = clock();
    undo_stack->push(step);
}

void UndoHistory::set_value(const QString& key, double value)
{
    const double before = app.slider_value(key);
    if (value != before) {
        // False lets the push itself move the slider, through redo() and restore().
        push_sliders(slider_step_text(key, before, value), {{key, before}}, {{key, value}}, false);
    }
}

void UndoHistory::record(const QString& text, const std::function<void()>& change)
{
    // Reached when restoring a scenario chooses a mode: the change must still run, but it belongs
    // to the step being replayed.
    if (applying) {
        change();
        return;
    }
    Scenario before = app.scenario();
    {
        // Slider changes made inside are part of this one step and must not add their own.
        const Applying guard(applying);
        change();
    }
    Scenario after = app.scenario();
    if (after != before) {
        undo_stack->push(new StateStep(*this, text, std::move(before), std::move(after)));
    }
}

void UndoHistory::restore(const SliderValues& values)
{
    const Applying guard(applying);
    for (const auto& [key, value] : values) {
        // Throws for a key the current mode lacks, so the values must belong to the mode now
        // shown.
        app.set_slider_value(key, value);
    }
}

void UndoHistory::restore(const Scenario& state)
{
    const Applying guard(applying);
    // Another mode has other sliders, so apply() rebuilds them and sets everything else too.
    if (state.mode != app.current_mode()) {
        app.apply(state);
        return;
    }
    const SliderValues now = app.slider_values();
    for (const auto& [key, value] : state.values) {
        // Each slider set redraws the plot, so those already right are left alone.
        if (now.at(key) != value) {
            app.set_slider_value(key, value);
        }
    }
    // Pins are compared as a whole list. One difference clears them all and pins them again in
    // their stored order.
    if (app.scenario().pins != state.pins) {
        app.clear_pins();
        for (const SliderValues& pin : state.pins) {
            app.pin_values(pin);
        }
    }
    app.set_characteristics_shown(state.characteristics);
    app.set_phase_shown(state.phase);
    app.set_envelope_shown(state.envelope);
}

}  // namespace quorvane
