// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_scene.h"
#include "window/curve_actions.h"
#include "lesson/characteristics.h"
#include "window/pin_columns.h"
#include "lesson/cursor_readout.h"
#include "lesson/main_curve.h"
#include "lesson/pinned_curves.h"
#include "lesson/redraw_cycle.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMainWindow;
class QMenu;
class QWidget;

namespace quorvane {

class CharacteristicsBlock;
class DoubleSlider;
class PanelSplitter;
class ParameterPanel;
class PoleMapDock;
class WrapToPane;

struct Scenario;
class PlotCanvas;
class ViewActions;

/// The application: lays out the main window, fills the parameter panel per mode
/// and redraws the plot and the information text on every slider change.
///
/// Besides the handlers, a small public surface serves tests and benchmarks: the
/// current mode, the slider registry, the last drawn scene and the information text.
class UniversalSystemApp {
public:
    /// Builds the whole window inside `root` (not owned) and draws the first plot.
    explicit UniversalSystemApp(QMainWindow* root);
    UniversalSystemApp(const UniversalSystemApp&) = delete;
    UniversalSystemApp& operator=(const UniversalSystemApp&) = delete;
    ~UniversalSystemApp();

    void show_about();
    /// Destroys every widget of the panel area and empties the registry.
    void clear_sliders();
    /// Appends one captioned slider to the panel and sets it to `vinit` (which redraws);
    /// `tooltip` goes on the slider and its caption.
    void create_slider(const QString& label, const QString& key, double vmin, double vmax, double vinit,
                       const QString& tooltip = QString());
    /// Rebuilds the panel for `mode` with every slider at its initial value, and redraws.
    void on_mode_change(const QString& mode);
    /// Redraws plot and information text from the registry; does nothing while a
    /// slider of the current mode is missing.
    void update_plot();

    [[nodiscard]] const QString& current_mode() const { return system_mode; }
    /// The registry: slider by key.
    [[nodiscard]] const std::map<QString, DoubleSlider*>& slider_registry() const;
    [[nodiscard]] double slider_value(const QString& key) const;
    /// Every slider's value by key, as a redraw reads them.
    [[nodiscard]] SliderValues slider_values() const;
    /// Sets a slider as the program would (it redraws); the key must exist.
    void set_slider_value(const QString& key, double value);
    /// Sets several sliders with one redraw at the end; every key must exist.
    void set_slider_values(const SliderValues& values);
    /// What the window shows, as a scenario: mode, every slider, pins, characteristics.
    [[nodiscard]] Scenario scenario() const;
    /// Shows `state` as a user would get there: the mode, every slider (each redraws), the
    /// pins, the characteristics. Assumes a validated scenario.
    void apply(const Scenario& state);
    [[nodiscard]] const PlotScene& last_scene() const { return scene; }
    /// The main curve's samples of the last complete redraw.
    [[nodiscard]] const CurveSamples& last_curve() const { return *curve; }
    [[nodiscard]] const QString& info_text() const { return info_var; }
    /// Complete redraws so far; a redraw stopped at its guard does not count.
    [[nodiscard]] int redraw_count() const { return redraws; }
    [[nodiscard]] QComboBox* mode_selector() const { return mode_menu; }
    [[nodiscard]] QWidget* panel() const;
    [[nodiscard]] QLabel* info_label() const { return info_display; }
    [[nodiscard]] PlotCanvas* plot_canvas() const { return canvas; }
    /// The panel and the plot side by side.
    [[nodiscard]] PanelSplitter* panel_splitter() const { return panes; }
    [[nodiscard]] QMainWindow* main_window() const { return root; }

    /// Pins the current mode's parameter values (no-op when already pinned) and redraws.
    void pin_current_curve();
    /// Pins the current mode's parameters taken from `parameters` (other keys are ignored;
    /// nothing happens when one is missing or the values are pinned already) and redraws.
    void pin_values(const SliderValues& parameters);
    /// Removes every pin and redraws.
    void clear_pins();
    /// The pins, oldest first; a mode change clears them.
    [[nodiscard]] const std::vector<Pin>& pinned_curves() const { return pins.pins(); }
    /// Shows or hides the characteristics (plot marks and panel block) and redraws on a change.
    void set_characteristics_shown(bool shown);
    [[nodiscard]] bool characteristics_shown() const { return show_characteristics; }
    /// The monospaced "Characteristics" block under the information label; hidden while off.
    [[nodiscard]] QLabel* characteristics_label() const { return characteristics_display; }
    [[nodiscard]] const CurveActions& curve_actions() const { return curve_commands; }

    /// The pole map dock (hidden at start) and its canvas.
    [[nodiscard]] PoleMapDock* pole_map() const { return pole_dock; }
    void set_pole_map_shown(bool shown);
    [[nodiscard]] bool pole_map_shown() const;
    /// The phase curve (resonance) and the decay envelope (second order); each redraws on a change.
    void set_phase_shown(bool shown);
    [[nodiscard]] bool phase_shown() const { return extras.phase; }
    void set_envelope_shown(bool shown);
    [[nodiscard]] bool envelope_shown() const { return extras.envelope; }
    QAction* phase_action = nullptr;
    QAction* envelope_action = nullptr;

    /// The menus, in menu-bar order; each capability adds its own actions to them.
    [[nodiscard]] QMenu* file_menu() const { return menu_file; }
    [[nodiscard]] QMenu* view_menu() const { return menu_view; }
    [[nodiscard]] QMenu* curves_menu() const { return menu_curves; }
    [[nodiscard]] QMenu* help_menu() const { return menu_help; }

    /// Calls `hook` with every slider the panel gets from now on, once it is made and set.
    void on_slider_added(std::function<void(const QString& key, DoubleSlider* slider)> hook);
    /// A change the user makes to the mode, the pins, the characteristics or by opening a
    /// scenario: run through the recorder when one is set (the undo history), else directly.
    using StepRecorder = std::function<void(const QString& step, const std::function<void()>& change)>;
    void set_step_recorder(StepRecorder recorder) { step_recorder = std::move(recorder); }
    void record_step(const QString& step, const std::function<void()>& change);

    /// Presentation mode and zoom.
    [[nodiscard]] ViewActions* view_actions() const { return view; }
    /// Scales the fonts of the mode bar and the panel, the panel rebuilt per mode included.
    void set_panel_scale(double factor);

private:
    void set_extra_shown(bool PlotExtras::*extra, QAction* action, bool shown);
    void build_top_bar(QWidget* parent);
    QWidget* build_controls();
    /// Tab order: the selector, the sliders top to bottom, then `focus_tail` in order.
    void restore_tab_order();
    /// The pole map dock and the View menu's phase and envelope toggles.
    void add_pole_map_actions();
    /// Redraws after the pins changed and sets what depends on their number.
    void pins_changed();

    QMainWindow* root;
    QString system_mode;
    QComboBox* mode_menu = nullptr;
    QFrame* controls_container = nullptr;
    QLabel* lbl_title = nullptr;
    std::unique_ptr<ParameterPanel> parameters;
    QString info_var;
    QLabel* info_display = nullptr;
    WrapToPane* info_wrap = nullptr;
    PlotCanvas* canvas = nullptr;
    PanelSplitter* panes = nullptr;
    PlotScene scene;
    // The same object throughout, its samples replaced on each redraw: the data cursor
    // reads them in place, without a copy.
    std::shared_ptr<CurveSamples> curve = std::make_shared<CurveSamples>();
    // What the last complete redraw composed its scene, curve and information from.
    struct ComposedFrom {
        QString mode;
        SliderValues values;
        PlotExtras extras;
        bool operator==(const ComposedFrom&) const = default;
    };
    std::optional<ComposedFrom> composed;
    int redraws = 0;
    PinnedCurves pins;
    // The pins' curves for the cursor's readout, and the pins' traces they were made with.
    std::shared_ptr<const std::vector<Trace>> readout_pins_source;
    std::shared_ptr<const std::vector<ExtraCurve>> readout_pins;
    PinRows pin_rows;
    bool show_characteristics = false;
    QLabel* characteristics_display = nullptr;
    CharacteristicsBlock* characteristics_block = nullptr;
    CurveActions curve_commands;
    QMenu* menu_file = nullptr;
    QMenu* menu_view = nullptr;
    QMenu* menu_curves = nullptr;
    QMenu* menu_help = nullptr;
    ViewActions* view = nullptr;
    double panel_scale = 1.0;
    std::vector<std::function<void(const QString&, DoubleSlider*)>> slider_hooks;
    StepRecorder step_recorder;
    // Focusable widgets after the sliders (buttons under the information label, the plot).
    std::vector<QWidget*> focus_tail;
    PoleMapDock* pole_dock = nullptr;
    PlotExtras extras;
    bool holding_redraws = false;  // while several sliders are set for one redraw
};

}  // namespace quorvane
