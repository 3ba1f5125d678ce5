// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/universal_system_app.h"

#include "window/extra_curve_actions.h"

#include "io/scenario.h"
#include "window/cached_text_label.h"
#include "window/cell_table_label.h"
#include "window/characteristics_block.h"
#include "window/column_layout.h"
#include "window/wrap_to_pane.h"
#include "plot/plot_canvas.h"
#include "lesson/characteristics.h"
#include "window/cursor_actions.h"
#include "lesson/cursor_readout.h"
#include "window/double_slider.h"
#include "window/fonts.h"
#include "window/make_action.h"
#include "window/mode_bar.h"
#include "lesson/mode_catalogue.h"
#include "window/panel_splitter.h"
#include "window/parameter_panel.h"
#include "window/pin_columns.h"
#include "window/pole_map_dock.h"
#include "window/quick_guide.h"
#include "window/shrink_to_pane.h"
#include "lesson/redraw_cycle.h"
#include "window/slider_accessibility.h"
#include "window/view_actions.h"
#include "window/wheel_guard.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvane {

namespace {

// Builds the main window's contents and keeps sliders, plot and readouts in step. The constructor
// makes the menus and panes, then on_mode_change() fills the panel with the mode's sliders, whose
// changes lead to update_plot(). That method gathers the slider values, composes a new plot when
// the mode, the values or the extras differ from the last one, and passes scene, pins and cursor
// data to the canvas. Pins and extras change through setters that end in the same redraw.
// scenario() captures the state as one value, and apply() brings it back through those setters.
constexpr int window_width = 1100;
constexpr int window_height = 800;
// The left pane asks for 400 px and the figure for 500 px; extra width goes 1 : 3.
constexpr int controls_width = 400;
constexpr int figure_width = 500;
constexpr int figure_height = 400;
constexpr int pane_margin = 10;

const QString about_text = QStringLiteral(
    "Quorvane\n\nDeveloped for VARN412\n\nThanks to: Amara, Bastien, Chiara, Dmitri");

}  // namespace

UniversalSystemApp::UniversalSystemApp(QMainWindow* root) : root(root), system_mode(first_order)
{
    // Comes before any slider exists, so that each is seen through the new interface from its
    // first query.
    install_slider_accessibility();
    root->setWindowTitle(QStringLiteral("Quorvane"));
    root->resize(window_width, window_height);

    QMenuBar* bar = root->menuBar();
    menu_file = bar->addMenu(QStringLiteral("&File"));
    menu_view = bar->addMenu(QStringLiteral("&View"));
    menu_curves = bar->addMenu(QStringLiteral("&Curves"));
    menu_help = bar->addMenu(QStringLiteral("&Help"));
    make_action(root, {QStringLiteral("&About"), {}, QStringLiteral("The program and its authors"), QStringLiteral("about")},
                      menu_help, [this] { show_about(); });
    // Made before build_controls(), which builds its buttons from these commands, and before
    // on_mode_change(), which disables one of them.
    curve_commands = add_curve_actions(*this);

    auto* central = new QWidget(root);
    QVBoxLayout* layout = column(central);
    build_top_bar(central);

    panes = new PanelSplitter(central);
    panes->setChildrenCollapsible(false);
    // The panel scrolls when its content is taller than the window leaves it, so that neither
    // zoom nor the characteristics block raise the window's minimum size. It never scrolls
    // sideways: sliders wider than the pane would show their handles out of true, so a wide
    // table is cut at the pane's edge instead.
    auto* panel_scroller = new QScrollArea(panes);
    panel_scroller->setObjectName(QStringLiteral("panel_scroller"));
    panel_scroller->setFrameShape(QFrame::NoFrame);
    panel_scroller->setWidgetResizable(true);
    panel_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_scroller->setFocusPolicy(Qt::NoFocus);  // Tab goes to the widgets in it, which it scrolls to
    latch_wheel_to_scrolling(panel_scroller);
    QWidget* controls = build_controls();
    // With this and the Ignored width below, the content's own width no longer counts, and the
    // panel takes whatever width the pane has.
    controls->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    controls->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    panel_scroller->setWidget(controls);
    panes->addWidget(panel_scroller);
    auto* plot_pane = new QFrame(panes);
    canvas = new PlotCanvas(plot_pane);
    canvas->resize(figure_width, figure_height);
    column(plot_pane)->addWidget(canvas);
    panes->addWidget(plot_pane);
    // 1100 - 20 - 400 - 500 leaves 180, of which 45 go left and 135 right: 445 and 635. The right
    // side takes the remainder rather than three quarters, so integer division loses no pixel.
    const int extra = window_width - 2 * pane_margin - controls_width - figure_width;
    panes->set_split(controls_width + extra / 4, figure_width + extra - extra / 4);

    auto* pane_box = new QWidget(central);
    column(pane_box, pane_margin, pane_margin)->addWidget(panes);
    layout->addWidget(pane_box, 1);
    root->setCentralWidget(central);

    canvas->setObjectName(QStringLiteral("plot"));
    focus_tail.push_back(canvas);  // last: after the sliders and anything under them
    add_cursor_actions(*this);

    // Needs the canvas, the panel and the mode menu made above. It draws the first plot while the
    // pole map does not exist yet.
    on_mode_change(system_mode);
    view = new ViewActions(*this);
    add_pole_map_actions();
    add_quick_guide_action(*this);
}

void UniversalSystemApp::build_top_bar(QWidget* parent)
{
    mode_menu = add_mode_bar(parent, pane_margin, system_mode);
    // Every choice rebuilds, the current mode included.
    QObject::connect(mode_menu, &QComboBox::activated, mode_menu, [this](int index) {
        // Qt emits `activated` for a user's choice, even of the item already shown, but not for
        // setCurrentIndex(), which is why apply() emits it itself.
        const QString mode = mode_menu->itemText(index);
        record_step(QStringLiteral("Mode ") + mode, [this, mode] {
            system_mode = mode;
            on_mode_change(system_mode);
        });
    });
}

QWidget* UniversalSystemApp::build_controls()
{
    // Made without a parent; the scroll area takes ownership when the constructor hands it over.
    controls_container = new QFrame;
    controls_container->setFrameStyle(QFrame::Box | QFrame::Raised);
    controls_container->setLineWidth(1);
    QVBoxLayout* layout = column(controls_container);

    // Labels ignore their contents margins in layouts, so spacing comes from a box around them.
    auto* title_box = new QWidget(controls_container);
    lbl_title = new QLabel(QStringLiteral("Parameters"), title_box);
    lbl_title->setFont(sans_font(16, true));
    column(title_box, 0, 15)->addWidget(lbl_title, 0, Qt::AlignHCenter);
    new ShrinkToPane(lbl_title, title_box);
    layout->addWidget(title_box);

    auto* slider_box = new QWidget(controls_container);
    parameters = std::make_unique<ParameterPanel>(slider_box);
    column(slider_box, pane_margin)->addWidget(parameters->widget());
    layout->addWidget(slider_box);

    auto* info_box = new QWidget(controls_container);
    auto* info = new CachedTextLabel(info_box);
    info_display = info;
    info_display->setFont(monospace_font(12));
    info_display->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info_display->setAccessibleName(QStringLiteral("System information"));
    // Plain, not mouse-selectable: a selectable label relays out a text document on every redraw.
    column(info_box, pane_margin, 20)->addWidget(info_display, 0, Qt::AlignLeft);
    // Kept in a member because update_plot() has to fit the text again after each change.
    info_wrap = new WrapToPane(info, info_box);
    layout->addWidget(info_box);

    auto* curves_box = new QWidget(controls_container);
    QVBoxLayout* curves_column = column(curves_box, pane_margin);
    const CurveButtons buttons = make_curve_buttons(curve_commands, curves_box);
    curves_column->addWidget(buttons.row);
    // Inserted at the front, so Tab reaches the buttons right after the sliders and before the
    // plot.
    focus_tail.insert(focus_tail.begin(), {buttons.pin, buttons.clear});
    auto* characteristics = new CellTableLabel(curves_box);
    characteristics->setFont(monospace_font(12));
    characteristics->setAccessibleName(QStringLiteral("Characteristics"));
    // Stays out of the layout until set_characteristics_shown() makes it visible.
    characteristics->hide();
    curves_column->addSpacing(pane_margin);
    curves_column->addWidget(characteristics, 0, Qt::AlignLeft);
    characteristics_display = characteristics;
    characteristics_block = new CharacteristicsBlock(characteristics, curves_box);
    layout->addWidget(curves_box);
    // Takes up spare height at the bottom, so the sections above stay together at the top.
    layout->addStretch(1);
    return controls_container;
}

void UniversalSystemApp::show_about()
{
    QMessageBox::information(root, QStringLiteral("About"), about_text);
}

// Defined here, where ParameterPanel is a complete type, because the unique_ptr that holds it
// needs that to delete it.
UniversalSystemApp::~UniversalSystemApp() = default;

QWidget* UniversalSystemApp::panel() const
{
    return parameters->widget();
}

// Holds the current mode's sliders only. A mode change replaces them, so a pointer taken from here
// must not be kept across one.
const std::map<QString, DoubleSlider*>& UniversalSystemApp::slider_registry() const
{
    return parameters->sliders();
}

void UniversalSystemApp::clear_sliders()
{
    parameters->clear();
}

void UniversalSystemApp::create_slider(const QString& label, const QString& key, double vmin, double vmax,
                                       double vinit, const QString& tooltip)
{
    DoubleSlider* slider = parameters->add_slider(label, key, vmin, vmax, tooltip);
    // Connected before the initial value is set, so setting it can already ask for a redraw. The
    // hooks come last: a watcher does not see the initial value as a change, and its slots run
    // after the plot has been updated.
    QObject::connect(slider, &DoubleSlider::value_changed, slider, [this] { update_plot(); });
    slider->set_value(vinit);
    for (const auto& hook : slider_hooks) {
        hook(key, slider);
    }
}

void UniversalSystemApp::on_slider_added(std::function<void(const QString&, DoubleSlider*)> hook)
{
    // Sliders that already exist are not reported, so a caller who needs them must go through
    // slider_registry() as well.
    slider_hooks.push_back(std::move(hook));
}

void UniversalSystemApp::record_step(const QString& step, const std::function<void()>& change)
{
    // The change runs either way; without a recorder it just leaves no undo step.
    if (step_recorder) {
        step_recorder(step, change);
    } else {
        change();
    }
}

void UniversalSystemApp::on_mode_change(const QString& mode)
{
    canvas->hide_cursor();
    clear_sliders();
    // The rows are made while the panel is hidden and shown with it at the end: shown one by
    // one, each would lay out the whole window again.
    panel()->hide();
    // Pins hold the old mode's parameters; the sliders reset, and so do they.
    pins.clear();
    // Set by hand because clear_pins() would redraw here, while the panel has no sliders.
    curve_commands.clear->setEnabled(false);
    // Null for an unknown mode, which then gets the axis sliders but no system parameters.
    const Mode* chosen = find_mode(mode);
    parameters->add_heading(QStringLiteral("Graph Settings (Fixed Axes)"));
    for (const SliderDefinition& slider : axis_sliders(mode)) {
        create_slider(slider.caption, slider.key, slider.minimum, slider.maximum, slider.initial,
                      slider_tooltip(slider));
    }
    parameters->add_separator();
    parameters->add_heading(QStringLiteral("System Parameters"));
    if (chosen != nullptr) {
        for (const SliderDefinition& slider : chosen->parameters) {
            create_slider(slider.caption, slider.key, slider.minimum, slider.maximum, slider.initial,
                          slider_tooltip(slider));
        }
    }
    update_plot();
    // The old sliders went with the old mode, so the Tab chain has to be joined again through the
    // new ones.
    restore_tab_order();
    scale_fonts(controls_container, panel_scale);
    panel()->show();
}

void UniversalSystemApp::set_panel_scale(double factor)
{
    // Stored as well as applied, because on_mode_change() needs it for the rows it makes later.
    panel_scale = factor;
    scale_fonts(mode_menu->parentWidget(), factor);
    scale_fonts(controls_container, factor);
}

void UniversalSystemApp::restore_tab_order()
{
    parameters->chain_tab_order(mode_menu, focus_tail);
}

void UniversalSystemApp::add_pole_map_actions()
{
    pole_dock = new PoleMapDock(*this);
    // The dock comes after the first mode change has already chained the Tab order, so the chain
    // is made again with this stop at its end.
    focus_tail.push_back(pole_dock->canvas());  // a Tab stop after the plot
    restore_tab_order();
    const ExtraCurveActions extra_curves = make_extra_curve_actions(*this, root, menu_view);
    phase_action = extra_curves.phase;
    envelope_action = extra_curves.envelope;
}

void UniversalSystemApp::set_pole_map_shown(bool shown)
{
    pole_dock->setVisible(shown);
}

bool UniversalSystemApp::pole_map_shown() const
{
    // isHidden() reports the dock's own setting, while isVisible() would also be false whenever
    // the main window is not on screen.
    return pole_dock != nullptr && !pole_dock->isHidden();
}

void UniversalSystemApp::set_phase_shown(bool shown)
{
    set_extra_shown(&PlotExtras::phase, phase_action, shown);
}

void UniversalSystemApp::set_envelope_shown(bool shown)
{
    set_extra_shown(&PlotExtras::envelope, envelope_action, shown);
}

void UniversalSystemApp::set_extra_shown(bool PlotExtras::*extra, QAction* action, bool shown)
{
    // Also ends a loop: if ticking the action leads back here, the flag is already stored and the
    // second call returns. That is why the flag is set before setChecked().
    if (shown == extras.*extra) {
        return;
    }
    extras.*extra = shown;
    action->setChecked(shown);
    update_plot();
}

void UniversalSystemApp::set_slider_values(const SliderValues& values)
{
    // Each set_value() below can trigger update_plot(), which returns while this is set. Five
    // changed sliders thus cost one redraw at the end, and no plot is drawn from a mix of old and
    // new values.
    holding_redraws = true;
    for (const auto& [key, value] : values) {
        slider_registry().at(key)->set_value(value);
    }
    holding_redraws = false;
    update_plot();
}

void UniversalSystemApp::update_plot()
{
    if (holding_redraws) {
        return;
    }
    const SliderValues values = slider_values();
    // The plot is a function of the mode, the values and the extras: drawn again from the same
    // ones (a mode change draws twice, pins and characteristics change none of them) it is
    // the last one's.
    const bool same_plot = composed == ComposedFrom{system_mode, values, extras};
    // For an unchanged plot the stored scene and text are used again. The curve is left empty
    // there, because `curve` still holds the samples.
    std::optional<Redraw> redraw =
        same_plot ? std::optional<Redraw>(Redraw{scene, info_var, {}}) : compose_plot(system_mode, values, extras);
    // Nothing could be composed from these values, so the last plot and the record of what it was
    // made from stay as they are.
    if (!redraw) {
        return;
    }
    // The samples are replaced inside the object `curve` points to, so the pointers handed to the
    // canvas earlier stay valid and reach the new arrays.
    if (!same_plot) {
        *curve = std::move(redraw->curve);
    }
    const CurveSamples& shown_curve = *curve;
    PlotOverlay overlay;
    overlay.legend_may_move = show_characteristics;  // with pins it may move anyway
    // Brings the pins to the new curve's x samples before their traces are asked for.
    pins.follow_samples(system_mode, shown_curve.x);
    if (!pins.empty()) {
        overlay.traces_beneath = pins.traces(shown_curve.x);
    }
    if (show_characteristics) {
        // Returns the table rows and is also given the overlay to fill, so it must run before the
        // canvas renders.
        std::vector<CharacteristicRow> rows = characteristics_with_marks(system_mode, values, shown_curve, &overlay);
        if (pins.empty()) {
            characteristics_block->show_rows(std::move(rows));
        } else {
            characteristics_block->show_table(pin_columns(system_mode, values, shown_curve, std::move(rows),
                                                          pins.pins(), overlay.traces_beneath, pin_rows));
        }
    }
    // A shown cursor follows the new curve within the render's replot. The pins' curves are
    // shared with it, made again only when the pins' traces are.
    if (overlay.traces_beneath != readout_pins_source) {
        readout_pins_source = overlay.traces_beneath;
        readout_pins = pin_readout_curves(pins.pins());
    }
    // The cursor reads the samples where they are, kept alive with the curve they belong to.
    const auto samples = [this](const Eigen::ArrayXd& of) {
        return SharedSamples(std::shared_ptr<const Eigen::ArrayXd>(curve, &of));
    };
    // Set before render(), so that a visible cursor is drawn from the new curve and not the last
    // one.
    canvas->set_cursor_curve(samples(curve->x), samples(curve->y),
                             cursor_readout_source(system_mode, values, readout_pins));
    canvas->render(redraw->scene, overlay);
    info_var = std::move(redraw->info);
    info_display->setText(info_var);
    info_display->setAccessibleDescription(info_var);
    info_wrap->fit();
    // Moved only now, since render() above still reads it. Together with `composed` it lets the
    // next call recognise an unchanged plot.
    scene = std::move(redraw->scene);
    composed = ComposedFrom{system_mode, values, extras};
    ++redraws;
    // Null during the constructor's first draw, which comes before the dock is made.
    if (pole_dock != nullptr) {
        pole_dock->redraw_if_shown();
    }
}

SliderValues UniversalSystemApp::slider_values() const
{
    SliderValues values;
    for (const auto& [key, slider] : slider_registry()) {
        values.emplace(key, slider->value());
    }
    return values;
}

void UniversalSystemApp::pin_current_curve()
{
    pin_values(slider_values());
}

void UniversalSystemApp::pin_values(const SliderValues& parameters)
{
    // The pin may hold other values than the sliders show, as when a scenario is opened; only the
    // x samples come from the current curve. A refused pin causes no redraw.
    if (pins.pin(system_mode, parameters, curve->x)) {
        pins_changed();
    }
}

void UniversalSystemApp::clear_pins()
{
    // With no pins there is nothing to remove, and the redraw is saved.
    if (!pins.empty()) {
        pins.clear();
        pins_changed();
    }
}

void UniversalSystemApp::pins_changed()
{
    // Clear can be chosen only while there is a pin to remove.
    curve_commands.clear->setEnabled(!pins.empty());
    update_plot();
}

void UniversalSystemApp::set_characteristics_shown(bool shown)
{
    if (shown == show_characteristics) {
        return;
    }
    // Stored before the redraw, which reads it to decide whether to fill the table and mark the
    // plot. The plot itself does not depend on it and is not composed again.
    show_characteristics = shown;
    curve_commands.characteristics->setChecked(shown);
    characteristics_display->setVisible(shown);
    update_plot();
}

double UniversalSystemApp::slider_value(const QString& key) const
{
    // Throws std::out_of_range for a key the current mode lacks, as does set_slider_value().
    return slider_registry().at(key)->value();
}

void UniversalSystemApp::set_slider_value(const QString& key, double value)
{
    slider_registry().at(key)->set_value(value);
}

Scenario UniversalSystemApp::scenario() const
{
    Scenario state;
    state.mode = system_mode;
    state.values = slider_values();
    for (const Pin& pin : pins.pins()) {
        // Only a pin's parameters are kept, not its curve, which is computed again when the state
        // is applied.
        state.pins.push_back(pin.parameters);
    }
    state.characteristics = show_characteristics;
    state.pole_map = pole_map_shown();
    state.phase = extras.phase;
    state.envelope = extras.envelope;
    return state;
}

void UniversalSystemApp::apply(const Scenario& state)
{
    // As a user would: choose the mode (which resets the sliders and clears the pins), then
    // set each slider, each redrawing, then pin the scenario's curves oldest first.
    const int index = mode_menu->findText(state.mode);
    mode_menu->setCurrentIndex(index);
    // setCurrentIndex() alone rebuilds nothing. The signal runs the same handler as a user's
    // choice, also when the mode is already the current one.
    emit mode_menu->activated(index);
    for (const SliderDefinition& slider : all_sliders(*exact_mode(state.mode))) {
        set_slider_value(slider.key, state.values.at(slider.key));
    }
    clear_pins();
    for (const SliderValues& pin : state.pins) {
        pin_values(pin);
    }
    // These setters do nothing when the state already matches, so only real differences redraw.
    set_characteristics_shown(state.characteristics);
    set_phase_shown(state.phase);
    set_envelope_shown(state.envelope);
    set_pole_map_shown(state.pole_map);
}

}  // namespace quorvane
