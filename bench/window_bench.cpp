// SPDX-License-Identifier: GPL-3.0-or-later
// The window's speed on Qt's offscreen platform: one slider movement and one mode change
// per mode, the movements again with six pinned curves (slider_move_pinned/<mode>) and with
// the characteristics shown (slider_move_characteristics/<mode>), start-up to the first
// rendered plot, the peak resident memory once the window is built, and the plot, data and
// scenarios as files (export_png, export_svg, export_csv, scenario_open). With
// `--pixel-ratio=N` (N > 1) only the slider movements run, on a
// screen of that device pixel ratio, named hidpi_slider/<mode>. With `--moves=N` each slider
// benchmark makes exactly N movements (the same ones on every run, for a profiler to compare),
// and each mode_change/<mode> N changes;
// the movements are the steps of a drag across the slider's range, and slider_jump_polemap/<mode>
// jumps instead, the pole map's worst case.
// slider_move_cursor/<mode> is the slider movement with a data cursor shown, and
// cursor_move/<mode> one move of that cursor. typed_value/<mode> is a typed value (an undo
// step and the redraw), undo_redo/second_order the undo or redo of a slider step,
// sweep_frame/second_order one frame of a sweep, and gif_export/120_frames the sweep of ζ
// written as a GIF of 120 frames at 633x719. slider_move_polemap/<mode> is the slider
// movement with the pole map shown, and pole_drag/<mode> one step of a pole dragged on it
// (pole_jump/<mode> jumps the pointer anywhere near the pole instead). axis_move/<mode> drags
// the y axis's slider, which redraws the kept pictures of the grid and the axes every time;
// slider_move_everything/<mode> moves the slider with six pins, the characteristics, the
// cursor and the pole map all shown.
#include "window/app_files.h"
#include "io/figure_export.h"
#include "io/scenario.h"
#include "plot/plot_canvas.h"
#include "window/double_slider.h"
#include "lesson/mode_catalogue.h"
#include "window/universal_system_app.h"
#include "window/view_actions.h"
#include "window/edit_actions.h"
#include "window/pole_map_dock.h"
#include "window/sweep.h"
#include "window/undo_history.h"

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMouseEvent>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quorvane;
using Clock = std::chrono::steady_clock;

struct BenchedMode {
    const char* name;
    const QString& mode;
    const char* moved_slider;  // the parameter a student drags
};

const std::vector<BenchedMode> benched_modes{
    {"zero_order", zero_order, "K"},
    {"first_order", first_order, "tau"},
    {"second_order", second_order, "zeta"},
    {"resonance", resonance, "zeta"},
};

// The y axis's slider: every move changes the ticks, so the kept pictures of the grid and
// the axes are made again.
const std::vector<BenchedMode> axis_benched_modes{
    {"zero_order", zero_order, "y_max"},
    {"first_order", first_order, "y_max"},
    {"second_order", second_order, "y_max"},
    {"resonance", resonance, "y_max"},
};

struct Window {
    QMainWindow root;
    UniversalSystemApp app{&root};
};

double milliseconds(Clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

/// Runs the event loop until layout and painting requests are done.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void choose_mode(UniversalSystemApp& app, const QString& mode)
{
    QComboBox* menu = app.mode_selector();
    const int index = menu->findText(mode);
    menu->setCurrentIndex(index);
    emit menu->activated(index);
}

/// A different point of [0, 1) for every n (golden-ratio steps never repeat).
double fraction(long n)
{
    double whole = 0.0;
    return std::modf(0.5 + 0.6180339887498949 * double(n), &whole);
}

/// The n-th position of a slider dragged back and forth across its whole range, as [0, 1]:
/// steps of about 1/200 of the range, a pixel or two of a slider, as a student's drag makes
/// them. The step is irrational, so no position repeats and no cache of a value can answer.
double dragged(long n)
{
    constexpr double step = 0.005 * 1.0061803398874989;
    double sweeps = 0.0;
    const double along = std::modf(step * double(n) / 2.0, &sweeps) * 2.0;  // [0, 2): there and back
    return along <= 1.0 ? along : 2.0 - along;
}

// Measured once, on the process's first window, before any benchmark runs.
struct FirstWindow {
    double construct_ms = 0.0;
    double shown_ms = 0.0;
    double peak_rss_mb = 0.0;
};

void report_first_window(benchmark::State& state, const FirstWindow& first)
{
    for (auto _ : state) {
    }
    state.counters["peak_rss_MB"] = first.peak_rss_mb;
    state.counters["first_construct_ms"] = first.construct_ms;
    state.counters["first_shown_ms"] = first.shown_ms;
}

// Builds the application on a fresh main window: its constructor renders the first plot.
void startup_construct(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = Clock::now();
        auto window = std::make_unique<Window>();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        window.reset();
    }
}

// The same, then shown at its size and painted.
void startup_shown(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = Clock::now();
        auto window = std::make_unique<Window>();
        window->root.show();
        settle();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        window.reset();
        settle();
    }
}

// One measured movement; kept out of line so that a profiler can collect exactly these
// (valgrind --tool=callgrind --toggle-collect='*measured_move*').
[[gnu::noinline]] void measured_move(UniversalSystemApp& app, const QString& key, double value)
{
    app.set_slider_value(key, value);
}

// What else the plot shows while the slider moves.
// `everything` is all of them at once: pins, characteristics, the cursor and the pole map.
enum class Extras { none, six_pins, characteristics, cursor, pole_map, everything };

// Six pins spread over the range of the mode's parameter slider, as a class comparing six
// settings would.
void pin_six(UniversalSystemApp& app, const BenchedMode& benched)
{
    const QString key = QString::fromLatin1(benched.moved_slider);
    const DoubleSlider* slider = app.slider_registry().at(key);
    const double lowest = slider->minimum_value();
    const double span = slider->maximum_value() - lowest;
    for (int pin = 0; pin < 6; ++pin) {
        app.set_slider_value(key, lowest + span * (pin + 0.5) / 6.0);
        app.pin_current_curve();
    }
}

// One movement of the mode's parameter slider to a value not used before, a step of a drag
// (or, with `jumps`, anywhere in its range); it returns once the canvas has rendered (the
// canvas replots with an immediate repaint). With the cursor, a keyboard data cursor shows
// in the middle of the plot throughout.
void slider_move(benchmark::State& state, Window& window, const BenchedMode& benched, Extras extras, bool jumps = false)
{
    choose_mode(window.app, benched.mode);
    settle();
    const DoubleSlider* slider = window.app.slider_registry().at(QString::fromLatin1(benched.moved_slider));
    const double lowest = slider->minimum_value();
    const double span = slider->maximum_value() - lowest;
    const QString key = QString::fromLatin1(benched.moved_slider);
    const auto with = [extras](Extras extra) { return extras == extra || extras == Extras::everything; };
    if (with(Extras::six_pins)) {
        pin_six(window.app, benched);
    }
    window.app.set_characteristics_shown(with(Extras::characteristics));
    if (with(Extras::pole_map)) {
        window.app.set_pole_map_shown(true);
        settle();
    }
    PlotCanvas* plot = window.app.plot_canvas();
    if (with(Extras::cursor)) {
        plot->show_keyboard_cursor();
    }
    // A few movements first, so that the measured ones find font and glyph caches warm.
    long n = 0;
    const auto position = [&](long n) { return lowest + span * (jumps ? fraction(n) : dragged(n)); };
    for (; n < 3; ++n) {
        window.app.set_slider_value(key, position(n));
    }
    const int redraws = window.app.redraw_count();
    const long warm_ups = n;
    for (auto _ : state) {
        measured_move(window.app, key, position(n++));
    }
    settle();
    if (window.app.redraw_count() - redraws != n - warm_ups) {
        state.SkipWithError("a movement did not redraw");
    }
    if (with(Extras::cursor) && !plot->cursor_shown()) {
        state.SkipWithError("the cursor did not stay");
    }
    if (with(Extras::pole_map) && !window.app.pole_map()->isVisible()) {
        state.SkipWithError("the pole map did not show");
    }
    window.app.clear_pins();
    window.app.set_characteristics_shown(false);
    window.app.set_pole_map_shown(false);
    settle();
    plot->hide_cursor();
    state.counters["pixel_ratio"] = plot->devicePixelRatioF();
    state.SetLabel("canvas " + std::to_string(plot->width()) + "x" + std::to_string(plot->height()));
}

/// Counts the paint events a widget receives while it lives.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget* widget) : watched(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override { watched->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    QWidget* watched;
    long count = 0;
};

// One measured cursor move, out of line for a profiler as measured_move is.
[[gnu::noinline]] void measured_cursor_move(PlotCanvas& plot, double x, const long& paints)
{
    const long before = paints;
    plot.show_cursor_at(x);
    // The move asks for a repaint of the areas it touched; run the event loop until painted.
    for (int round = 0; round < 10000 && paints == before; ++round) {
        QCoreApplication::processEvents();
    }
}

// One move of the data cursor to an x not used before, until the canvas has repainted: the
// cursor's layer is redrawn alone and the canvas repaints where the cursor was and is. With
// `pinned`, six pins give the readout a line each.
void cursor_move(benchmark::State& state, Window& window, const BenchedMode& benched, bool pinned)
{
    choose_mode(window.app, benched.mode);
    settle();
    if (pinned) {
        pin_six(window.app, benched);
        settle();
    }
    PlotCanvas* plot = window.app.plot_canvas();
    const double x_limit = window.app.slider_value(QStringLiteral("t_max"));
    plot->show_cursor_at(0.0);  // the moves go elsewhere: fraction() is never 0
    settle();
    int full_replots = 0;
    const QMetaObject::Connection counting =
        QObject::connect(plot, &QCustomPlot::beforeReplot, plot, [&full_replots] { ++full_replots; });
    PaintCounter paints(plot);
    long n = 0;
    for (auto _ : state) {
        measured_cursor_move(*plot, x_limit * fraction(n++), paints.count);
    }
    settle();
    QObject::disconnect(counting);
    if (full_replots != 0) {
        state.SkipWithError("a cursor move replotted everything");
    } else if (paints.count < n) {
        state.SkipWithError("a cursor move was not painted");
    }
    plot->hide_cursor();
    window.app.clear_pins();
    settle();
    state.SetLabel("canvas " + std::to_string(plot->width()) + "x" + std::to_string(plot->height()));
}

// The pointer, its button held, moved to `to` on the map.
void drag_step(PoleMapCanvas& map, QPointF to)
{
    QMouseEvent move(QEvent::MouseMove, to, map.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&map, &move);
}

// One measured drag step, out of line for a profiler as measured_move is. The warm-up steps
// go around it, so that a profiler collects the measured steps alone, as it does for moves.
[[gnu::noinline]] void measured_drag(PoleMapCanvas& map, QPointF to)
{
    drag_step(map, to);
}

// One step of a pole dragged on the shown pole map, to a point not used before within 40 px
// of where it was grabbed: the sliders change once, the plot and the map are redrawn.
void pole_drag(benchmark::State& state, Window& window, const BenchedMode& benched, bool jumps)
{
    choose_mode(window.app, benched.mode);
    window.app.set_pole_map_shown(true);
    settle();
    PoleMapCanvas& map = *window.app.pole_map()->canvas();
    const QPointF grabbed = map.position_of(system_poles(benched.mode, window.app.slider_values())[0]);
    QMouseEvent press(QEvent::MouseButtonPress, grabbed, map.mapToGlobal(grabbed), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&map, &press);
    if (!map.dragging()) {
        state.SkipWithError("no pole was grabbed");
    }
    // A drag: about 3 px a step around a slow loop beside the pole, its radius growing a
    // little every step, so never the same point twice. Jumps: anywhere in a 40 px square.
    const auto point = [&](long n) {
        if (jumps) {
            return grabbed + QPointF(40.0 * fraction(n) - 30.0, 40.0 * fraction(n + 11) - 20.0);
        }
        const double angle = 0.2 * double(n);
        const double radius = 12.0 + 6.0 * dragged(n);
        return grabbed + QPointF(radius * std::cos(angle) - 10.0, radius * std::sin(angle));
    };
    long n = 0;
    for (; n < 3; ++n) {
        drag_step(map, point(n));
    }
    const int redraws = window.app.redraw_count();
    const long warm_ups = n;
    for (auto _ : state) {
        measured_drag(map, point(n++));
    }
    settle();
    if (window.app.redraw_count() - redraws != n - warm_ups) {
        state.SkipWithError("a drag step did not redraw once");
    }
    QMouseEvent release(QEvent::MouseButtonRelease, grabbed, map.mapToGlobal(grabbed), Qt::LeftButton, Qt::NoButton,
                        {});
    QCoreApplication::sendEvent(&map, &release);
    window.app.set_pole_map_shown(false);
    settle();
}

// The same movement with the plot at the presentation zoom (texts, lines and markers at 175 %).
void slider_move_zoomed(benchmark::State& state, Window& window, const BenchedMode& benched)
{
    window.app.view_actions()->set_zoom(ViewActions::presentation_zoom);
    settle();
    slider_move(state, window, benched, Extras::none);
    window.app.view_actions()->set_zoom(1.0);
    settle();
}

// One measured mode change, out of line for a profiler as measured_move is
// (--toggle-collect='*measured_mode_change*').
[[gnu::noinline]] void measured_mode_change(UniversalSystemApp& app, const QString& mode)
{
    choose_mode(app, mode);
    settle();
}

// Choosing a mode: the panel is rebuilt, the plot redrawn, the window laid out and painted.
void mode_change(benchmark::State& state, Window& window, const BenchedMode& benched)
{
    for (auto _ : state) {
        measured_mode_change(window.app, benched.mode);
    }
}

// The plot as a PNG file's bytes at the save dialog's default scale (2x), from the window's
// canvas; encoding included, the disk write not.
void export_png(benchmark::State& state, Window& window, const BenchedMode& benched)
{
    choose_mode(window.app, benched.mode);
    settle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(figure_bytes(*window.app.plot_canvas(), FigureFormat::png, 2.0));
    }
}

void export_svg(benchmark::State& state, Window& window, const BenchedMode& benched)
{
    choose_mode(window.app, benched.mode);
    settle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(figure_bytes(*window.app.plot_canvas(), FigureFormat::svg, 1.0));
    }
}

// Every sample as text, as "Export Data…" writes it.
void export_csv(benchmark::State& state, Window& window, const BenchedMode& benched)
{
    choose_mode(window.app, benched.mode);
    settle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(data_csv(window.app));
    }
}

// Parsing, validating and applying a scenario of another mode: the mode change and one
// redraw per slider, as "Open Scenario…" does after the file is read.
void scenario_open(benchmark::State& state, Window& window)
{
    Scenario second = initial_scenario(*exact_mode(second_order));
    second.values["zeta"] = 0.25;
    const QByteArray documents[] = {scenario_json(second),
                                    scenario_json(initial_scenario(*exact_mode(first_order)))};
    long n = 0;
    for (auto _ : state) {
        const ScenarioParse parsed = parse_scenario(documents[n++ % 2], QStringLiteral("bench.json"));
        apply_scenario(window.app, *parsed.scenario);
        settle();
    }
}

// The program's Edit menu and sweep, made once on the benchmarked window as the program does.
struct Editing {
    EditActions* edit;
    Sweep* sweep;
};

// The measured calls of the editing benchmarks, out of line for a profiler as measured_move is.
[[gnu::noinline]] void measured_typed(EditActions& edit, const QString& key, double value)
{
    edit.apply_typed(key, value);
}
[[gnu::noinline]] void measured_undo_redo(QUndoStack& stack, bool undo)
{
    undo ? stack.undo() : stack.redo();
}
[[gnu::noinline]] void measured_frame(Sweep& sweep, qint64 elapsed_ms)
{
    sweep.show_frame(elapsed_ms);
}

// A typed value: the step onto the history, the slider set exactly, the redraw.
void typed_value(benchmark::State& state, Window& window, const Editing& editing, const BenchedMode& benched)
{
    choose_mode(window.app, benched.mode);
    settle();
    const QString key = QString::fromLatin1(benched.moved_slider);
    const DoubleSlider* slider = window.app.slider_registry().at(key);
    const double lowest = slider->minimum_value();
    const double span = slider->maximum_value() - lowest;
    long n = 0;
    for (; n < 3; ++n) {
        editing.edit->apply_typed(key, lowest + span * fraction(n));
    }
    for (auto _ : state) {
        measured_typed(*editing.edit, key, lowest + span * fraction(n++));
    }
    settle();
}

// Undo, then redo, of one typed step on ζ: each sets the slider back or forth and redraws.
void undo_redo(benchmark::State& state, Window& window, const Editing& editing)
{
    choose_mode(window.app, second_order);
    settle();
    editing.edit->apply_typed(QStringLiteral("zeta"), 0.707);
    QUndoStack* stack = editing.edit->history().stack();
    long n = 0;
    for (auto _ : state) {
        measured_undo_redo(*stack, n++ % 2 == 0);
    }
    settle();
}

// One frame of a sweep of ζ at a time not shown before (never its end).
void sweep_frame(benchmark::State& state, Window& window, const Editing& editing)
{
    choose_mode(window.app, second_order);
    settle();
    editing.sweep->start();
    long n = 0;
    for (auto _ : state) {
        measured_frame(*editing.sweep, qint64(fraction(n++) * (Sweep::duration_ms - 1)));
    }
    editing.sweep->stop();
    settle();
}

// The sweep of ζ over its whole range as a GIF's bytes: 120 frames rendered and encoded.
void gif_export(benchmark::State& state, Window& window)
{
    choose_mode(window.app, second_order);
    settle();
    PlotCanvas* plot = window.app.plot_canvas();
    const QSize size = plot->size();
    plot->resize(633, 719);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sweep_gif(window.app, {QStringLiteral("zeta"), 0.0, 2.0}, default_gif_frames));
    }
    plot->resize(size);
    settle();
}

/// Removes `flag` (as `flagN`) from the arguments and returns N (`absent` without it).
double take_flag(int& argc, char** argv, const char* flag, double absent)
{
    double value = absent;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            value = std::atof(argv[i] + std::strlen(flag));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return value;
}

// The offscreen platform warns on every window shown; that says nothing about speed.
void quiet_platform_warnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints"))) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const double pixel_ratio = take_flag(argc, argv, "--pixel-ratio=", 1.0);
    const auto moves = benchmark::IterationCount(take_flag(argc, argv, "--moves=", 0.0));
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt reads the scale factor once, when the application is made.
    if (pixel_ratio > 1.0) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(pixel_ratio));
    }
    qInstallMessageHandler(quiet_platform_warnings);
    QApplication application(argc, argv);

    FirstWindow first;
    const auto start = Clock::now();
    Window window;
    first.construct_ms = milliseconds(Clock::now() - start);
    window.root.show();
    settle();
    first.shown_ms = milliseconds(Clock::now() - start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    first.peak_rss_mb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux

    Editing editing{new EditActions(window.app), nullptr};
    editing.sweep = new Sweep(window.app, editing.edit->history(), [&editing] { return editing.edit->sweep_target(); });

    const std::string slider_prefix = pixel_ratio > 1.0 ? "hidpi_slider/" : "slider_move/";
    // A measured movement in milliseconds; with --moves, that many of them.
    const auto movements = [moves](benchmark::internal::Benchmark* registered) {
        registered->Unit(benchmark::kMillisecond);
        if (moves > 0) {
            registered->Iterations(moves);
        }
    };
    if (pixel_ratio == 1.0) {
        benchmark::RegisterBenchmark("memory/first_window", report_first_window, first)->Iterations(1);
        benchmark::RegisterBenchmark("startup/construct", startup_construct)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("startup/shown", startup_shown)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    struct SliderBenchmark {
        std::string prefix;
        Extras extras;
        bool jumps = false;
    };
    std::vector<SliderBenchmark> slider_benchmarks{{slider_prefix, Extras::none}};
    if (pixel_ratio == 1.0) {
        slider_benchmarks.push_back({"slider_move_pinned/", Extras::six_pins});
        slider_benchmarks.push_back({"slider_move_characteristics/", Extras::characteristics});
        slider_benchmarks.push_back({"slider_move_cursor/", Extras::cursor});
        slider_benchmarks.push_back({"slider_move_polemap/", Extras::pole_map});
        slider_benchmarks.push_back({"slider_move_everything/", Extras::everything});
        // The pole map's worst case: every move a jump, and most of them change its ranges.
        slider_benchmarks.push_back({"slider_jump_polemap/", Extras::pole_map, true});
    }
    for (const auto& [prefix, extras, jumps] : slider_benchmarks) {
        for (const BenchedMode& benched : benched_modes) {
            movements(benchmark::RegisterBenchmark((prefix + benched.name).c_str(), slider_move, std::ref(window),
                                                   benched, extras, jumps));
        }
    }
    if (pixel_ratio == 1.0) {
        for (const BenchedMode& benched : axis_benched_modes) {
            movements(benchmark::RegisterBenchmark((std::string("axis_move/") + benched.name).c_str(), slider_move,
                                                   std::ref(window), benched, Extras::none, false));
        }
        for (const BenchedMode& benched : benched_modes) {
            movements(benchmark::RegisterBenchmark((std::string("slider_move_zoom175/") + benched.name).c_str(),
                                                   slider_move_zoomed, std::ref(window), benched));
        }
        for (const BenchedMode& benched : benched_modes) {
            if (benched.mode == zero_order) {
                continue;  // no pole to drag
            }
            for (const bool jumps : {false, true}) {
                const std::string name = std::string(jumps ? "pole_jump/" : "pole_drag/") + benched.name;
                movements(benchmark::RegisterBenchmark(name.c_str(), pole_drag, std::ref(window), benched, jumps));
            }
        }
        for (const BenchedMode& benched : benched_modes) {
            for (const bool pinned : {false, true}) {
                const std::string name = std::string(pinned ? "cursor_move_pinned/" : "cursor_move/") + benched.name;
                movements(benchmark::RegisterBenchmark(name.c_str(), cursor_move, std::ref(window), benched, pinned));
            }
        }
        for (const BenchedMode& benched : benched_modes) {
            movements(benchmark::RegisterBenchmark((std::string("mode_change/") + benched.name).c_str(),
                                                   mode_change, std::ref(window), benched));
        }
    }
    if (pixel_ratio == 1.0) {
        for (const BenchedMode& benched : benched_modes) {
            benchmark::RegisterBenchmark((std::string("export_png/") + benched.name).c_str(), export_png,
                                         std::ref(window), benched)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark("export_svg/second_order", export_svg, std::ref(window), benched_modes[2])
            ->Unit(benchmark::kMillisecond);
        for (const BenchedMode& benched : benched_modes) {
            benchmark::RegisterBenchmark((std::string("export_csv/") + benched.name).c_str(), export_csv,
                                         std::ref(window), benched)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark("scenario_open", scenario_open, std::ref(window))->Unit(benchmark::kMillisecond);
        std::vector<benchmark::internal::Benchmark*> editing_benchmarks;
        for (const BenchedMode& benched : benched_modes) {
            editing_benchmarks.push_back(benchmark::RegisterBenchmark(
                (std::string("typed_value/") + benched.name).c_str(), typed_value, std::ref(window), editing, benched));
        }
        editing_benchmarks.push_back(
            benchmark::RegisterBenchmark("undo_redo/second_order", undo_redo, std::ref(window), editing));
        editing_benchmarks.push_back(
            benchmark::RegisterBenchmark("sweep_frame/second_order", sweep_frame, std::ref(window), editing));
        for (benchmark::internal::Benchmark* editing_benchmark : editing_benchmarks) {
            movements(editing_benchmark);
        }
        benchmark::RegisterBenchmark("gif_export/120_frames", gif_export, std::ref(window))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
