// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "window/app_files.h"
#include "io/atomic_write.h"
#include "io/figure_export.h"
#include "io/number_text.h"
#include "plot/plot_canvas.h"
#include "window/edit_actions.h"
#include "window/file_actions.h"
#include "window/sweep.h"
#include "window/undo_history.h"
#include "window/universal_system_app.h"
#include "window/window_settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QRegularExpression>

#include <cstdio>

namespace quorvane {

namespace {

constexpr int min_side = 100;
constexpr int max_side = 10000;
constexpr double min_scale = 1.0;
constexpr double max_scale = 8.0;

const std::vector<std::pair<QString, const QString*>> mode_aliases{
    {QStringLiteral("zero"), &zero_order},
    {QStringLiteral("first"), &first_order},
    {QStringLiteral("second"), &second_order},
    {QStringLiteral("resonance"), &resonance},
};

struct Options {
    QCommandLineOption open{"open", "Start from the scenario FILE.", "FILE"};
    QCommandLineOption mode{"mode", "Start in mode M: zero, first, second, resonance or a mode's exact name.", "M"};
    QCommandLineOption set{"set", "Set a slider of the mode (repeatable), e.g. --set zeta=0.2.", "KEY=VALUE"};
    QCommandLineOption pin{"pin", "Pin a curve with these parameters (repeatable), e.g. --pin zeta=0.2,wn=4.",
                           "KEY=VALUE[,KEY=VALUE...]"};
    QCommandLineOption characteristics{"characteristics", "Show the characteristics on the plot."};
    QCommandLineOption render{"render", "Write the plot to OUT: .png, .svg or .pdf.", "OUT"};
    QCommandLineOption size{"size", "Size of the rendered plot in pixels, 100 to 10000 per side.", "WxH"};
    QCommandLineOption scale{"scale", "PNG pixels per plot pixel, 1 to 8 (default 1).", "N"};
    QCommandLineOption export_csv{"export-csv", "Write the curves' data to OUT as CSV.", "OUT"};
    QCommandLineOption metrics{"metrics", "Print the characteristics as one JSON object."};
    QCommandLineOption sweep{"sweep", "With --render OUT.gif: sweep slider KEY from FROM to TO in 8 s.",
                             "KEY=FROM:TO"};
    QCommandLineOption frames{"frames", "Frames of the --sweep GIF, 2 to 600 (default 120).", "N"};
    QCommandLineOption help{QStringList{"h", "help"}, "Show this help."};
    QCommandLineOption version{QStringList{"v", "version"}, "Show the version."};

    void add_to(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(QStringLiteral(
            "Step and frequency responses of simple dynamic systems.\n"
            "Without --render, --export-csv or --metrics it opens the window."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addPositionalArgument(QStringLiteral("SCENARIO.json"), QStringLiteral("Open the window with this scenario."),
                                     QStringLiteral("[SCENARIO.json]"));
        parser.addOptions({open, mode, set, pin, characteristics, render, size, scale, export_csv, metrics, sweep,
                           frames, help, version});
    }
};

const QString allowed_options = QStringLiteral(
    "allowed: --open, --mode, --set, --pin, --characteristics, --render, --size, --scale, --export-csv, "
    "--metrics, --help, --version");

// Thrown while validating, caught at its top: the first problem is the one reported.
struct BadInput {
    QString text;
};

QString single_value(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    const QStringList values = parser.values(option);
    if (values.size() > 1) {
        throw BadInput{QStringLiteral("--%1 is given %2 times; it is allowed once").arg(option.names().constLast())
                           .arg(values.size())};
    }
    return values.value(0);
}

const Mode& mode_named(const QString& name)
{
    for (const auto& [alias, mode_name] : mode_aliases) {
        if (name == alias) {
            return *exact_mode(*mode_name);
        }
    }
    if (const Mode* mode = exact_mode(name)) {
        return *mode;
    }
    throw BadInput{QStringLiteral("unknown mode \"%1\"; allowed: zero, first, second, resonance, %2")
                       .arg(name, quoted_mode_names())};
}

// Reads `KEY=VALUE` for one of `sliders` of `mode` into `values`.
void read_setting(const QString& option, const QString& setting, const Mode& mode,
                  const std::vector<SliderDefinition>& sliders, SliderValues& values)
{
    const qsizetype equals = setting.indexOf(u'=');
    if (equals <= 0) {
        throw BadInput{QStringLiteral("%1 \"%2\" must be KEY=VALUE; keys of %3: %4")
                           .arg(option, setting, mode.name, key_list(sliders))};
    }
    const QString key = setting.left(equals);
    const QString text = setting.mid(equals + 1);
    const SliderDefinition* slider = find_slider(sliders, key);
    if (slider == nullptr) {
        throw BadInput{option + QStringLiteral(": ") + key_problem(mode, sliders, key)};
    }
    bool number = false;
    const double value = text.toDouble(&number);
    if (!number) {
        throw BadInput{QStringLiteral("%1: %2 = \"%3\" is not a number; allowed: %4 to %5")
                           .arg(option, key, text, shortest_text(slider->minimum), shortest_text(slider->maximum))};
    }
    if (std::optional<QString> problem = value_problem(*slider, value)) {
        throw BadInput{option + QStringLiteral(": ") + *problem};
    }
    values[key] = value;
}

// Reads `KEY=FROM:TO` for a slider of `mode`: both ends inside its range and different.
SweepRange sweep_from(const QString& text, const Mode& mode)
{
    static const QRegularExpression pattern(QStringLiteral("^([^=]+)=([^:]+):(.+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const std::vector<SliderDefinition> sliders = all_sliders(mode);
    if (!match.hasMatch()) {
        throw BadInput{QStringLiteral("--sweep \"%1\" must be KEY=FROM:TO; keys of %2: %3")
                           .arg(text, mode.name, key_list(sliders))};
    }
    SweepRange range{match.captured(1), 0.0, 0.0};
    const SliderDefinition* slider = find_slider(sliders, range.key);
    if (slider == nullptr) {
        throw BadInput{QStringLiteral("--sweep: ") + key_problem(mode, sliders, range.key)};
    }
    double* ends[] = {&range.from, &range.to};
    for (int i = 0; i < 2; ++i) {
        bool number = false;
        const QString end = match.captured(2 + i);
        *ends[i] = end.toDouble(&number);
        if (!number) {
            throw BadInput{QStringLiteral("--sweep: %1 = \"%2\" is not a number; allowed: %3 to %4")
                               .arg(range.key, end, shortest_text(slider->minimum), shortest_text(slider->maximum))};
        }
        if (std::optional<QString> problem = value_problem(*slider, *ends[i])) {
            throw BadInput{QStringLiteral("--sweep: ") + *problem};
        }
    }
    if (range.from == range.to) {
        throw BadInput{QStringLiteral("--sweep: FROM and TO are both %1; give two different values")
                           .arg(shortest_text(range.from))};
    }
    return range;
}

QSize size_from(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,6})x(\\d{1,6})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width < min_side || width > max_side || height < min_side || height > max_side) {
        throw BadInput{QStringLiteral("--size \"%1\" is not allowed; give WxH with each side from %2 to %3 px")
                           .arg(text)
                           .arg(min_side)
                           .arg(max_side)};
    }
    return {width, height};
}

Command validate(const QCommandLineParser& parser, const Options& o)
{
    Command command;
    if (parser.isSet(o.help)) {
        command.action = CommandAction::help;
        return command;
    }
    if (parser.isSet(o.version)) {
        command.action = CommandAction::version;
        return command;
    }
    const bool render = parser.isSet(o.render);
    const bool csv = parser.isSet(o.export_csv);
    const bool metrics = parser.isSet(o.metrics);
    if (int(render) + int(csv) + int(metrics) > 1) {
        throw BadInput{QStringLiteral("give one of --render, --export-csv and --metrics, not several")};
    }
    command.action = render ? CommandAction::render
                     : csv  ? CommandAction::export_csv
                     : metrics ? CommandAction::metrics
                               : CommandAction::window;

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1 || (!positional.isEmpty() && command.action != CommandAction::window)) {
        throw BadInput{QStringLiteral("unexpected argument \"%1\"; a scenario file alone opens the window, "
                                      "otherwise use --open FILE")
                           .arg(positional.constLast())};
    }
    QString scenario_file = positional.value(0);
    const QString open = single_value(parser, o.open);
    if (parser.isSet(o.open)) {
        if (!scenario_file.isEmpty()) {
            throw BadInput{QStringLiteral("give the scenario once, as --open FILE or as the only argument")};
        }
        scenario_file = open;
    }
    const QString mode_name = single_value(parser, o.mode);
    if (!scenario_file.isEmpty() && parser.isSet(o.mode)) {
        throw BadInput{QStringLiteral("give either a scenario or --mode, not both")};
    }
    if (parser.isSet(o.set) && !parser.isSet(o.mode)) {
        throw BadInput{QStringLiteral("--set goes with --mode M; a scenario holds its own values")};
    }

    Scenario scenario = initial_scenario(*exact_mode(first_order));
    if (!scenario_file.isEmpty()) {
        ScenarioParse parsed = read_scenario(scenario_file);
        if (!parsed.scenario) {
            throw BadInput{QStringLiteral("invalid scenario ") + parsed.error};
        }
        scenario = std::move(*parsed.scenario);
    } else if (parser.isSet(o.mode)) {
        scenario = initial_scenario(mode_named(mode_name));
    }
    const Mode& mode = *exact_mode(scenario.mode);
    for (const QString& setting : parser.values(o.set)) {
        read_setting(QStringLiteral("--set"), setting, mode, all_sliders(mode), scenario.values);
    }
    for (const QString& pin_text : parser.values(o.pin)) {
        if (scenario.pins.size() == max_pins) {
            throw BadInput{QStringLiteral("--pin: at most %1 pins are allowed").arg(max_pins)};
        }
        SliderValues pin;
        for (const SliderDefinition& parameter : mode.parameters) {
            pin[parameter.key] = scenario.values.at(parameter.key);
        }
        for (const QString& setting : pin_text.split(u',')) {
            read_setting(QStringLiteral("--pin"), setting, mode, mode.parameters, pin);
        }
        scenario.pins.push_back(std::move(pin));
    }
    scenario.characteristics = scenario.characteristics || parser.isSet(o.characteristics);

    const bool gif = render && single_value(parser, o.render).endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
    if (parser.isSet(o.sweep) != gif) {
        throw BadInput{gif ? QStringLiteral("--render to a .gif needs --sweep KEY=FROM:TO")
                           : QStringLiteral("--sweep goes with --render OUT.gif")};
    }
    if (parser.isSet(o.frames) && !gif) {
        throw BadInput{QStringLiteral("--frames goes with --sweep and --render OUT.gif")};
    }
    if (gif) {
        command.sweep = sweep_from(single_value(parser, o.sweep), mode);
        if (parser.isSet(o.frames)) {
            static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
            const QString text = single_value(parser, o.frames);
            command.frames = digits.match(text).hasMatch() ? text.toInt() : 0;
            if (command.frames < min_gif_frames || command.frames > max_gif_frames) {
                throw BadInput{QStringLiteral("--frames \"%1\" is not allowed; give a whole number from %2 to %3")
                                   .arg(text)
                                   .arg(min_gif_frames)
                                   .arg(max_gif_frames)};
            }
        }
        if (parser.isSet(o.scale)) {
            throw BadInput{QStringLiteral("--scale applies to PNG only; drop it or render a .png")};
        }
    }
    if (render) {
        command.output = single_value(parser, o.render);
        const std::optional<FigureFormat> format =
            gif ? std::optional<FigureFormat>(FigureFormat::png) : figure_format_for(command.output);
        if (!format) {
            throw BadInput{QStringLiteral("--render \"%1\": unsupported extension; allowed: .png, .svg, .pdf")
                               .arg(command.output)};
        }
        if (parser.isSet(o.size)) {
            command.size = size_from(single_value(parser, o.size));
        }
        if (parser.isSet(o.scale)) {
            const QString text = single_value(parser, o.scale);
            bool number = false;
            command.scale = text.toDouble(&number);
            if (!number || !(command.scale >= min_scale && command.scale <= max_scale)) {
                throw BadInput{QStringLiteral("--scale \"%1\" is not allowed; give a number from 1 to 8").arg(text)};
            }
            if (*format != FigureFormat::png) {
                throw BadInput{QStringLiteral("--scale applies to PNG only; drop it or render a .png")};
            }
        }
    } else if (parser.isSet(o.size) || parser.isSet(o.scale)) {
        throw BadInput{QStringLiteral("--size and --scale go with --render only")};
    }
    if (csv) {
        command.output = single_value(parser, o.export_csv);
    }
    // Starting the window with nothing asked for keeps its usual start.
    const bool anything_set = !scenario_file.isEmpty() || parser.isSet(o.mode) || parser.isSet(o.pin) ||
                              parser.isSet(o.characteristics);
    if (command.action != CommandAction::window || anything_set) {
        command.scenario = std::move(scenario);
    }
    return command;
}

void print_line(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Offscreen platforms warn about window hints they ignore; only the result matters here.
void quiet_messages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        print_line(stderr, message);
    }
}

int act_headless(const Command& command)
{
    QMainWindow root;
    root.setAttribute(Qt::WA_DontShowOnScreen);
    UniversalSystemApp app(&root);
    apply_scenario(app, *command.scenario);
    std::optional<QString> error;
    switch (command.action) {
    case CommandAction::render: {
        // Laid out as in the window, so that the figure is the window's plot.
        root.show();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (command.size) {
            app.plot_canvas()->resize(*command.size);
        }
        error = command.sweep ? export_sweep_gif(app, command.output, *command.sweep, command.frames)
                              : save_plot_file(app, command.output, command.scale);
        break;
    }
    case CommandAction::export_csv: error = export_data_file(app, command.output); break;
    case CommandAction::metrics: print_line(stdout, metrics_json(app)); break;
    default: break;
    }
    if (error) {
        print_line(stderr, QStringLiteral("quorvane: ") + escape_controls(*error));
        return exit_write_failed;
    }
    return exit_ok;
}

}  // namespace

CommandParse parse_command_line(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Options options;
    options.add_to(parser);
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.constFirst();
            return {std::nullopt, QStringLiteral("unknown option \"%1%2\"; %3")
                                      .arg(name.size() == 1 ? "-" : "--", name, allowed_options)};
        }
        QString text = parser.errorText();
        text.replace(u'\'', u'"');
        if (text.endsWith(u'.')) text.chop(1);
        if (!text.isEmpty()) text[0] = text[0].toLower();
        return {std::nullopt, text + QStringLiteral("; see --help")};
    }
    try {
        return {validate(parser, options), {}};
    } catch (const BadInput& bad) {
        return {std::nullopt, bad.text};
    }
}

int run_quorvane(int argc, char* argv[], void (*before_window)())
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandParse parsed = parse_command_line(arguments);
    if (!parsed.command) {
        print_line(stderr, QStringLiteral("quorvane: ") + escape_controls(parsed.error));
        return exit_bad_input;
    }
    const Command& command = *parsed.command;
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    if (command.action == CommandAction::help || command.action == CommandAction::version) {
        QCoreApplication core(argc, argv);
        QCommandLineParser parser;
        Options().add_to(parser);
        print_line(stdout, command.action == CommandAction::help
                               ? parser.helpText().trimmed()
                               : QStringLiteral("quorvane ") + QStringLiteral(QUORVANE_VERSION));
        return exit_ok;
    }
    if (command.action != CommandAction::window) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qInstallMessageHandler(quiet_messages);
        QApplication application(argc, argv);
        return act_headless(command);
    }

    QApplication application(argc, argv);
    QMainWindow root;
    before_window();
    UniversalSystemApp app(&root);
    install_file_actions(app);
    new WindowSettings(app);  // owned by the window, as the Edit menu
    auto* edit = new EditActions(app);
    new Sweep(app, edit->history(), [edit] { return edit->sweep_target(); });
    if (command.scenario) {
        apply_scenario(app, *command.scenario);
    }
    root.show();
    return QApplication::exec();
}

}  // namespace quorvane
