// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "app/mode_list.h"
#include "app/platform_start.h"
#include "window/app_files.h"
#include "io/atomic_write.h"
#include "io/figure_export.h"
#include "io/file_kind.h"
#include "io/number_text.h"
#include "plot/plot_canvas.h"
#include "window/edit_actions.h"
#include "window/file_actions.h"
#include "window/pole_map_dock.h"
#include "window/screen_fit.h"
#include "window/sweep.h"
#include "window/undo_history.h"
#include "window/universal_system_app.h"
#include "window/window_settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QMainWindow>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quorvane {

namespace {

// Sides are inclusive, so 100 and 10000 are both accepted. The help text of --size and --scale
// repeats these limits as literal numbers, so a change here needs the same change there.
constexpr int min_side = 100;
constexpr int max_side = 10000;
constexpr double min_scale = 1.0;
constexpr double max_scale = 8.0;
constexpr int pole_map_render_side = 500;  // the pole map's figure without --size

// The option definitions live in one object so that validate asks the parser about the same option
// that add_to registered. A new option needs a member here, an entry in the addOptions list,
// without which the parser refuses it as unknown, and its name in allowed_options.
struct Options {
    QCommandLineOption open{"open", "Start from the scenario FILE.", "FILE"};
    QCommandLineOption mode{"mode", "Start in mode M: zero, first, second, resonance or a mode's exact name.", "M"};
    QCommandLineOption set{"set", "Set a slider of the mode (repeatable), e.g. --set zeta=0.2.", "KEY=VALUE"};
    QCommandLineOption pin{"pin", "Pin a curve with these parameters (repeatable), e.g. --pin zeta=0.2,wn=4.",
                           "KEY=VALUE[,KEY=VALUE...]"};
    QCommandLineOption characteristics{"characteristics", "Show the characteristics on the plot."};
    QCommandLineOption no_characteristics{"no-characteristics", "Hide the characteristics, even where the scenario "
                                                                "shows them."};
    QCommandLineOption pole_map{"pole-map", "Show the pole map; with --render, write it instead of the plot."};
    QCommandLineOption phase{"phase", "Show the phase curve (resonance)."};
    QCommandLineOption envelope{"envelope", "Show the decay envelope (second order)."};
    QCommandLineOption render{"render", "Write the plot to OUT: .png, .svg, .pdf, .jpg, .jpeg, or .gif with --sweep; "
                                        "- is standard output.", "OUT"};
    QCommandLineOption format{"format", "The figure format for --render: png, svg, pdf, jpg or jpeg; needed when OUT "
                                        "is - or has no extension.", "FORMAT"};
    QCommandLineOption size{"size", "Size of the rendered plot in pixels, 100 to 10000 per side.", "WxH"};
    QCommandLineOption scale{"scale", "PNG or JPEG pixels per plot pixel, 1 to 8 (default 1).", "N"};
    QCommandLineOption export_csv{"export-csv", "Write the curves' data to OUT as CSV; - is standard output.", "OUT"};
    QCommandLineOption metrics{"metrics", "Print the characteristics as one JSON object."};
    QCommandLineOption save_scenario{"save-scenario", "Write the scenario the other options describe to OUT as "
                                                      "JSON; - is standard output.", "OUT"};
    QCommandLineOption list_modes{"list-modes", "List each mode with its keys, their ranges and initial values."};
    QCommandLineOption sweep{"sweep", "With --render OUT.gif: sweep slider KEY from FROM to TO in 8 s.",
                             "KEY=FROM:TO"};
    QCommandLineOption frames{"frames", "Frames of the --sweep GIF, 2 to 600 (default 120); it lasts 8 s, longer past 400 frames.", "N"};
    // The long name comes last because the messages that name an option take the last of its
    // names.
    QCommandLineOption help{QStringList{"h", "help"}, "Show this help."};
    QCommandLineOption version{QStringList{"v", "version"}, "Show the version."};

    void add_to(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(QStringLiteral(
            "Step and frequency responses of simple dynamic systems.\n"
            "Without --render, --export-csv, --metrics or --save-scenario it opens the window.\n"
            "--list-modes shows every mode's keys, ranges and initial values."));
        // A single dash followed by a word is read as one long option, so -mode means --mode and
        // not a cluster of one-letter options.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // This only feeds the help text. The parser itself accepts any number of positional
        // arguments, and validate is what limits them to one.
        parser.addPositionalArgument(QStringLiteral("SCENARIO.json"), QStringLiteral("Open the window with this scenario."),
                                     QStringLiteral("[SCENARIO.json]"));
        parser.addOptions({open, mode, set, pin, characteristics, no_characteristics, pole_map, phase, envelope,
                           render, format, size, scale, export_csv, metrics, save_scenario, list_modes, sweep, frames,
                           help, version});
    }
};

// This list is written by hand and is shown after an unknown option, so it has to follow the
// members of Options.
const QString allowed_options = QStringLiteral(
    "allowed: --open, --mode, --set, --pin, --characteristics, --no-characteristics, --pole-map, --phase, "
    "--envelope, --render, --format, --size, "
    "--scale, --export-csv, --metrics, --save-scenario, --list-modes, --sweep, --frames, --help, --version");

// Printed under the option list by --help. A missing display shares status 1 with a failed write
// because run_quorvane returns exit_write_failed for both.
const QString exit_statuses = QStringLiteral(
    "Exit status:\n"
    "  0  success\n"
    "  1  the output could not be written, or there is no display for the window\n"
    "  2  bad input: nothing is written");

// Thrown while validating, caught at its top: the first problem is the one reported.
struct BadInput {
    // The message without the program's name, which run_quorvane puts in front when it prints it.
    QString text;
};

// Returns the option's one value, or an empty string when it was not given, so callers that must
// tell these apart ask isSet first. The parser collects repeated options silently; the count is
// checked here so that a second --mode is refused instead of ignored.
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
    if (const Mode* mode = named_mode(name)) {
        return *mode;
    }
    throw BadInput{QStringLiteral("unknown mode \"%1\"; allowed: zero, first, second, resonance, %2")
                       .arg(name, quoted_mode_names())};
}

// Whether `text` is a well-formed number that no double holds: too large, such as 1e309, or
// (`small`) so close to 0 that it underflows, such as 1e-400.
bool unholdable(const QString& text, bool small)
{
    // A character outside Latin-1 turns into a substitute that strtod stops at, so such text fails
    // the whole-text test below. Spaces are refused first because strtod skips leading ones and
    // would accept " 1e309".
    const QByteArray latin = text.toLatin1();
    if (latin.isEmpty() || latin.contains(' ')) {
        return false;
    }
    // strtod sets errno on a range error but never clears it, so an old ERANGE would otherwise be
    // taken for this number's.
    errno = 0;
    char* stop = nullptr;
    const double value = std::strtod(latin.constData(), &stop);
    // The whole text must be consumed and the range error must be of the kind asked for. 1e309
    // gives infinity and matches with small false; 1e-400 gives 0 and matches with small true; a
    // tiny result that is not 0 matches neither. The remaining tests drop the hexadecimal, inf and
    // nan spellings that strtod also reads.
    return stop == latin.constData() + latin.size() && errno == ERANGE && (small ? value == 0.0 : !std::isfinite(value)) &&
           !latin.contains('x') && !latin.contains('X') && !latin.toLower().contains("inf") &&
           !latin.toLower().contains("nan");
}

// A file name given to `option` must not be empty.
QString file_value(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    const QString value = single_value(parser, option);
    if (value.isEmpty()) {
        throw BadInput{QStringLiteral("--%1: the file name is empty").arg(option.names().constLast())};
    }
    return value;
}

// What a file's extension says it is, when it is one this program writes.
// An output file is refused when it is a folder, the scenario read, or named as another format.
void check_output(const QString& option, const QString& output, const QString& kind, const QString& input)
{
    // Standard output has no name to compare, so none of the file checks apply to it.
    if (output == u"-") {
        return;
    }
    if (QFileInfo(output).isDir()) {
        throw BadInput{QStringLiteral("%1 \"%2\" is a folder; give a file name").arg(option, output)};
    }
    // Writing over the scenario would destroy the input of the same run. The input is an empty
    // string when the command reads no scenario file.
    if (same_file(output, input)) {
        throw BadInput{QStringLiteral("%1 \"%2\" is the scenario being read; write to another file").arg(option, output)};
    }
    if (const QString mismatch = extension_mismatch(output, kind, option); !mismatch.isEmpty()) {
        throw BadInput{QStringLiteral("%1 \"%2\": %3").arg(option, output, mismatch)};
    }
}

// Reads `KEY=VALUE` for one of `sliders` of `mode` into `values`; `given` holds the keys
// already read for the same values, each of which may be given once, as in a scenario file.
void read_setting(const QString& option, const QString& setting, const Mode& mode,
                  const std::vector<SliderDefinition>& sliders, SliderValues& values, QStringList& given)
{
    // indexOf gives -1 without an equals sign and 0 with an empty key, and both are refused. The
    // split is at the first sign, so zeta=1=2 has the value text "1=2", which then fails as a
    // number.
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
    // The caller owns this list and so decides the scope: one list spans every --set, while each
    // --pin starts a new one, which lets two pins both give zeta.
    if (given.contains(key)) {
        throw BadInput{QStringLiteral("%1: %2 is given twice; give each key once").arg(option, key)};
    }
    given << key;
    bool number = false;
    const double value = text.toDouble(&number);
    if (!number && unholdable(text, true)) {
        throw BadInput{QStringLiteral("%1: %2 = %3 is too close to 0 for a double; allowed: %4 to %5")
                           .arg(option, key, elided_middle(text), shortest_text(slider->minimum),
                                shortest_text(slider->maximum))};
    }
    if (!number && unholdable(text, false)) {
        throw BadInput{QStringLiteral("%1: %2 = %3 is out of range; allowed: %4 to %5")
                           .arg(option, key, elided_middle(text), shortest_text(slider->minimum),
                                shortest_text(slider->maximum))};
    }
    if (!number) {
        throw BadInput{QStringLiteral("%1: %2 = \"%3\" is not a number; allowed: %4 to %5")
                           .arg(option, key, text, shortest_text(slider->minimum), shortest_text(slider->maximum))};
    }
    if (std::optional<QString> problem = value_problem(*slider, value)) {
        throw BadInput{option + QStringLiteral(": ") + *problem};
    }
    values[key] = value + 0.0;  // -0 is 0: the readouts and files never show a signed zero
}

// Reads `KEY=FROM:TO` for a slider of `mode`: both ends inside its range and different.
SweepRange sweep_from(const QString& text, const Mode& mode)
{
    // The key runs to the first equals sign and FROM to the first colon after it; TO is whatever
    // is left. For zeta=0.1:1.5 the three captures are zeta, 0.1 and 1.5.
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
    // The two pointers let one loop read both ends with the same checks and messages: index 0
    // fills FROM from capture 2, index 1 fills TO from capture 3.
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
    // At most six digits per side keeps toInt from overflowing, and the pattern leaves no room for
    // a sign, a space or a fraction.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,6})x(\\d{1,6})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    // Text that does not match leaves both sides at 0, which is below min_side. Malformed text
    // such as 800*600 and a side out of range such as 50x600 therefore end in the same message.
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

// The name serves two purposes: it appears in messages, and check_output compares the output's
// extension with it, so the spelling is more than decoration.
const char* figure_kind(FigureFormat format)
{
    switch (format) {
    case FigureFormat::svg: return "SVG";
    case FigureFormat::pdf: return "PDF";
    case FigureFormat::jpeg: return "JPEG";
    case FigureFormat::png: break;
    }
    return "PNG";
}

// The scenario file at `path`, which must be there and readable.
Scenario scenario_from_file(const QString& path)
{
    QFile file(path);
    // Asked before opening, so that a folder gets this plain reason and not the system's error
    // text.
    if (QFileInfo(path).isDir()) {
        throw BadInput{QStringLiteral("cannot open %1: it is a folder").arg(path)};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw BadInput{QStringLiteral("cannot open %1: %2").arg(path, file.errorString())};
    }
    // The path goes into the parser's messages, so its control characters are escaped first; a
    // file name may contain a line break.
    ScenarioParse parsed = read_open_scenario(file, escape_controls(path));
    if (!parsed.scenario) {
        throw BadInput{QStringLiteral("invalid scenario ") + parsed.error};
    }
    return std::move(*parsed.scenario);
}

// The figure format of --render OUT: its extension's, or --format's when it has none.
FigureFormat render_format(const QCommandLineParser& parser, const Options& o, const QString& output)
{
    // Stays empty unless --format was given, so that the code below can tell "not given" from each
    // real format.
    std::optional<FigureFormat> named;
    if (parser.isSet(o.format)) {
        const QString name = single_value(parser, o.format);
        named = figure_format_named(name);
        if (!named) {
            throw BadInput{QStringLiteral("--format \"%1\" is not allowed; give png, svg, pdf or jpg").arg(name)};
        }
    }
    // The suffix is the part after the last dot, and standard output counts as having none. A name
    // such as plot.v2 has the suffix v2 and is refused further down as an unsupported extension,
    // even when --format is given.
    const QString suffix = output == u"-" ? QString() : QFileInfo(output).suffix();
    if (suffix.isEmpty()) {
        if (!named && output == u"-") {
            throw BadInput{QStringLiteral("--render - writes standard output; give --format png, svg, pdf or jpg")};
        }
        if (!named) {
            throw BadInput{QStringLiteral("--render \"%1\" has no extension; add .png, .svg, .pdf or .jpg, or give "
                                          "--format")
                               .arg(output)};
        }
        // Both ways of having no format have thrown above, so the value is present here.
        return *named;
    }
    const std::optional<FigureFormat> by_extension = figure_format_for(output);
    if (!by_extension) {
        throw BadInput{QStringLiteral("--render \"%1\": unsupported extension; allowed: .png, .svg, .pdf, .jpg, .jpeg")
                           .arg(output)};
    }
    // Neither side wins a contradiction: --render a.png --format svg is refused, while --format
    // png with the same file is merely redundant.
    if (named && *named != *by_extension) {
        throw BadInput{QStringLiteral("--render \"%1\": the extension says %2, but --format says %3")
                           .arg(output, QLatin1String(figure_kind(*by_extension)), QLatin1String(figure_kind(*named)))};
    }
    return *by_extension;
}

// Turns the parsed options into a Command, or throws BadInput at the first problem. It writes no
// output, which is what lets exit status 2 promise that nothing is written. The order matters: the
// scenario comes first, because the mode decides which keys --set, --pin and --sweep may name; the
// output checks come last, because they need the input's path.
Command validate(const QCommandLineParser& parser, const Options& o)
{
    Command command;
    // Help, then version, return before anything else is checked, so --help still works beside
    // options that would be refused. The Command they return has no scenario.
    if (parser.isSet(o.help)) {
        command.action = CommandAction::help;
        return command;
    }
    if (parser.isSet(o.version)) {
        command.action = CommandAction::version;
        return command;
    }
    if (parser.isSet(o.list_modes)) {
        // It prints and exits: anything else given with it would be silently dropped.
        for (const QString& name : parser.optionNames()) {
            if (name != u"list-modes") {
                throw BadInput{
                    QStringLiteral("--list-modes goes alone; drop %1%2").arg(name.size() == 1 ? "-" : "--", name)};
            }
        }
        if (const QStringList positional = parser.positionalArguments(); !positional.isEmpty()) {
            throw BadInput{QStringLiteral("--list-modes goes alone; drop \"%1\"").arg(positional.constFirst())};
        }
        command.action = CommandAction::list_modes;
        return command;
    }
    const bool render = parser.isSet(o.render);
    const bool csv = parser.isSet(o.export_csv);
    const bool metrics = parser.isSet(o.metrics);
    const bool save = parser.isSet(o.save_scenario);
    // Each option that names an output counts as 1, so --render with --metrics adds up to 2 and is
    // refused. With a sum of 0 the action below becomes the window.
    if (int(render) + int(csv) + int(metrics) + int(save) > 1) {
        throw BadInput{QStringLiteral("give one of --render, --export-csv, --metrics and --save-scenario, not several")};
    }
    command.action = render    ? CommandAction::render
                     : csv     ? CommandAction::export_csv
                     : metrics ? CommandAction::metrics
                     : save    ? CommandAction::save_scenario
                               : CommandAction::window;

    const QStringList positional = parser.positionalArguments();
    // A lone file name is accepted only for the window. With two of them the message names the
    // last one; with an action such as --metrics even one is refused, and --open has to be used.
    if (positional.size() > 1 || (!positional.isEmpty() && command.action != CommandAction::window)) {
        throw BadInput{QStringLiteral("unexpected argument \"%1\"; a scenario file alone opens the window, "
                                      "otherwise use --open FILE")
                           .arg(positional.constLast())};
    }
    // From here on an empty scenario_file means "no scenario given", so an empty name must be
    // refused now or it would be ignored without a word.
    if (!positional.isEmpty() && positional.constFirst().isEmpty()) {
        throw BadInput{QStringLiteral("the scenario's file name is empty")};
    }
    QString scenario_file = positional.value(0);
    if (parser.isSet(o.open)) {
        const QString open = file_value(parser, o.open);
        if (!scenario_file.isEmpty()) {
            throw BadInput{QStringLiteral("give the scenario once, as --open FILE or as the only argument")};
        }
        scenario_file = open;
    }
    // Read even when --mode is absent, which gives an empty string; the call also refuses a
    // repeated --mode.
    const QString mode_name = single_value(parser, o.mode);
    if (!scenario_file.isEmpty() && parser.isSet(o.mode)) {
        throw BadInput{QStringLiteral("give either a scenario or --mode, not both")};
    }
    // --pin has no such rule: without a mode or a scenario it applies to the first-order start
    // below. That is also why anything_set further down lists --pin but not --set, which cannot
    // occur alone.
    if (parser.isSet(o.set) && !parser.isSet(o.mode) && scenario_file.isEmpty()) {
        throw BadInput{QStringLiteral("--set goes with --mode M or a scenario, whose slider it sets")};
    }
    if (parser.isSet(o.characteristics) && parser.isSet(o.no_characteristics)) {
        throw BadInput{QStringLiteral("give --characteristics or --no-characteristics, not both")};
    }

    // The fallback when neither a file nor --mode is given, so that --metrics or --render alone
    // still has something to work on.
    Scenario scenario = initial_scenario(*exact_mode(first_order));
    if (!scenario_file.isEmpty()) {
        // The window never waits on a FIFO or a device, as File › Open; the files made without
        // one read them, so that a script can pipe a scenario in.
        if (command.action == CommandAction::window) {
            if (std::optional<QString> problem = window_read_problem(scenario_file, escape_controls(scenario_file))) {
                throw BadInput{*problem};
            }
        }
        scenario = scenario_from_file(scenario_file);
        command.input = scenario_file;
    } else if (parser.isSet(o.mode)) {
        scenario = initial_scenario(mode_named(mode_name));
    }
    // Looked up from the final scenario, whichever of the three ways it came. The mode does not
    // change after this line, so the reference fits the values and pins handled below.
    const Mode& mode = *exact_mode(scenario.mode);
    QStringList set_keys;
    // All --set options are applied before any --pin, whatever their order on the command line,
    // because each pin starts from the values left here.
    for (const QString& setting : parser.values(o.set)) {
        read_setting(QStringLiteral("--set"), setting, mode, all_sliders(mode), scenario.values, set_keys);
    }
    // Pins before this index came from the scenario file and later ones from --pin. The check for
    // repeated pins gets this boundary along with the whole list.
    const std::size_t file_pins = scenario.pins.size();
    for (const QString& pin_text : parser.values(o.pin)) {
        // Tested before adding, and the file's own pins count too, so the list cannot grow past
        // max_pins here.
        if (scenario.pins.size() == max_pins) {
            throw BadInput{QStringLiteral("--pin: at most %1 pins are allowed").arg(max_pins)};
        }
        // A pin starts as a copy of the current parameters and its settings replace some of them.
        // With --set zeta=0.2 --pin wn=4 the pin has zeta 0.2 and wn 4. Only the mode's parameters
        // are copied, not its other sliders.
        SliderValues pin;
        for (const SliderDefinition& parameter : mode.parameters) {
            pin[parameter.key] = scenario.values.at(parameter.key);
        }
        QStringList pin_keys;
        // Empty pieces are kept by the split, so a trailing comma or an empty --pin reaches
        // read_setting as an empty setting and is refused there.
        for (const QString& setting : pin_text.split(u',')) {
            read_setting(QStringLiteral("--pin"), setting, mode, mode.parameters, pin, pin_keys);
        }
        scenario.pins.push_back(std::move(pin));
    }
    if (std::optional<QString> problem = repeated_pin_problem(mode, scenario.pins, file_pins)) {
        throw BadInput{QStringLiteral("--pin: ") + *problem};
    }
    // This is the one display flag the command line can turn off. The three after it can only be
    // turned on, so a scenario that shows the phase curve keeps it.
    scenario.characteristics =
        (scenario.characteristics || parser.isSet(o.characteristics)) && !parser.isSet(o.no_characteristics);
    scenario.pole_map = scenario.pole_map || parser.isSet(o.pole_map);
    scenario.phase = scenario.phase || parser.isSet(o.phase);
    scenario.envelope = scenario.envelope || parser.isSet(o.envelope);
    // Taken from the option alone, not from the scenario: rendering a file that has its pole map
    // switched on still writes the plot unless --pole-map is given.
    command.pole_map = render && parser.isSet(o.pole_map);

    const bool gif = render && single_value(parser, o.render).endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
    if (gif && command.pole_map) {
        throw BadInput{QStringLiteral("--pole-map writes a still figure; a .gif sweep shows the plot: drop one")};
    }
    // A sweep and a .gif output need each other, so any difference between the two is an error;
    // which one is missing decides the message.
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
            // Four digits at most keep toInt in range. Anything else, such as "12.5" or "-3",
            // becomes 0 and fails the range test below, so one message covers both cases.
            command.frames = digits.match(text).hasMatch() ? text.toInt() : 0;
            if (command.frames < min_gif_frames || command.frames > max_gif_frames) {
                throw BadInput{QStringLiteral("--frames \"%1\" is not allowed; give a whole number from %2 to %3")
                                   .arg(text)
                                   .arg(min_gif_frames)
                                   .arg(max_gif_frames)};
            }
        }
        if (parser.isSet(o.scale)) {
            throw BadInput{QStringLiteral("--scale does not apply to a .gif sweep; drop it")};
        }
    }
    if (render) {
        command.output = file_value(parser, o.render);
        if (gif) {
            if (parser.isSet(o.format)) {
                throw BadInput{QStringLiteral("--format does not apply to a .gif sweep; drop it")};
            }
            // This also makes a GIF count as a raster image below, so its --size goes through the
            // raster size check.
            command.format = FigureFormat::png;  // the frames are rendered as for a PNG
            check_output(QStringLiteral("--render"), command.output, QStringLiteral("GIF"), command.input);
        } else {
            command.format = render_format(parser, o, command.output);
            if (command.format == FigureFormat::pdf) {
                // Asked during validation, so that a problem ends as bad input before any file is
                // touched.
                if (std::optional<QString> problem = source_date_problem()) {
                    throw BadInput{*problem};
                }
            }
            check_output(QStringLiteral("--render"), command.output, QLatin1String(figure_kind(command.format)),
                         command.input);
        }
        const bool raster = command.format == FigureFormat::png || command.format == FigureFormat::jpeg;
        if (parser.isSet(o.scale)) {
            const QString text = single_value(parser, o.scale);
            bool number = false;
            // Read before --size, because the raster size check needs the final scale.
            command.scale = text.toDouble(&number);
            if (!number || !(command.scale >= min_scale && command.scale <= max_scale)) {
                throw BadInput{QStringLiteral("--scale \"%1\" is not allowed; give a number from 1 to 8").arg(text)};
            }
            if (!raster) {
                throw BadInput{QStringLiteral("--scale applies to PNG and JPEG only; drop it or render a .png or .jpg")};
            }
        }
        if (parser.isSet(o.size)) {
            command.size = size_from(single_value(parser, o.size));
            if (raster) {
                // Each side can be within its limit and the image still be huge: 10000x10000 at
                // scale 8 means 80000 pixels a side. Vector formats skip this check.
                if (std::optional<QString> problem = raster_size_problem(*command.size, command.scale)) {
                    throw BadInput{QStringLiteral("--size %1 at --scale %2: %3")
                                       .arg(single_value(parser, o.size), shortest_text(command.scale), *problem)};
                }
            }
        }
    } else if (parser.isSet(o.size) || parser.isSet(o.scale)) {
        throw BadInput{QStringLiteral("--size and --scale go with --render only")};
    } else if (parser.isSet(o.format)) {
        throw BadInput{QStringLiteral("--format goes with --render only")};
    }
    if (csv) {
        command.output = file_value(parser, o.export_csv);
        check_output(QStringLiteral("--export-csv"), command.output, QStringLiteral("CSV"), command.input);
    }
    if (save) {
        command.output = file_value(parser, o.save_scenario);
        check_output(QStringLiteral("--save-scenario"), command.output, QStringLiteral("JSON"), command.input);
    }
    // Starting the window with nothing asked for keeps its usual start.
    const bool anything_set = !scenario_file.isEmpty() || parser.isSet(o.mode) || parser.isSet(o.pin) ||
                              parser.isSet(o.characteristics) || parser.isSet(o.no_characteristics) ||
                              parser.isSet(o.pole_map) || parser.isSet(o.phase) || parser.isSet(o.envelope);
    // The scenario stays empty only for a window opened with nothing asked for. act_headless reads
    // it without testing, so every action that reaches it must get one here.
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
    // The types are compared one by one because their numbers do not follow severity: QtInfoMsg is
    // numbered above QtFatalMsg, so a "critical or higher" test would print information messages
    // too.
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        print_line(stderr, message);
    }
}

// The output of `command`, to its file or to standard output.
std::optional<QString> write_output(const Command& command, const QByteArray& bytes)
{
    return command.output == u"-" ? write_standard_output(bytes) : write_atomically(command.output, bytes);
}

// Produces one output without a visible window: it builds the same window as an interactive run,
// applies the scenario, and reads the figure or data from it. The caller must have created the
// QApplication, and the command must hold a scenario. Each branch leaves its failure in error, so
// reporting and the exit status are handled once at the end.
int act_headless(const Command& command)
{
    QMainWindow root;
    // show() then lays the window out without putting it on a screen.
    root.setAttribute(Qt::WA_DontShowOnScreen);
    UniversalSystemApp app(&root);
    apply_scenario(app, *command.scenario);
    std::optional<QString> error;
    switch (command.action) {
    case CommandAction::render: {
        // Laid out as in the window, so that the figure is the window's plot.
        root.show();
        // Delivers the pending layout and resize events now, since no event loop runs here.
        // Without them the canvas could still have a size from before the layout.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        PlotCanvas* figure = app.plot_canvas();
        if (command.pole_map) {
            PoleMapCanvas* map = app.pole_map()->canvas();
            // A widget's minimum size would otherwise win over a smaller resize.
            map->setMinimumSize(0, 0);  // the figure takes the size asked for, as the plot does
            map->resize(command.size.value_or(QSize(pole_map_render_side, pole_map_render_side)));
            map->redraw();
            figure = map;
        } else if (command.size) {
            app.plot_canvas()->resize(*command.size);
        }
        if (command.sweep) {
            // The sweep opens its output by name. Standard output cannot get here, since a sweep
            // needs an output ending in .gif.
            error = export_sweep_gif(app, command.output, *command.sweep, command.frames);
        } else if (command.output == u"-") {
            // An empty result is the only sign that the image could not be made, so it becomes an
            // error here and does not end as a successful write of nothing.
            const QByteArray bytes = figure_bytes(*figure, command.format, command.scale);
            error = bytes.isEmpty() ? std::optional<QString>(QStringLiteral(
                                          "cannot write standard output: the image could not be made"))
                                    : write_standard_output(bytes);
        } else {
            error = save_figure(*figure, command.output, command.format, command.scale);
        }
        break;
    }
    case CommandAction::export_csv: error = write_output(command, data_csv(app)); break;
    case CommandAction::metrics: error = write_standard_output((metrics_json(app) + u'\n').toUtf8()); break;
    case CommandAction::save_scenario: error = write_output(command, scenario_json(current_scenario(app))); break;
    default: break;
    }
    if (error) {
        print_line(stderr, QStringLiteral("quorvane: ") + readable_message(*error));
        return exit_write_failed;
    }
    return exit_ok;
}

// A closed standard stream's number would go to the next file opened, and output meant for
// it into that file: hold each closed one with /dev/null opened read-only, so that writing
// to it fails as writing to a closed stream should.
void keep_standard_streams_open()
{
#ifdef Q_OS_UNIX
    // The streams are visited in ascending order because open returns the lowest free number. If 0
    // and 1 are both closed, the first pass fills 0 and the second gets 1, so each replacement
    // lands on the stream it stands for.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
            const int held = ::open("/dev/null", O_RDONLY);
            // Any other number does not hold the closed stream, so it is given back and not
            // leaked. A failed open gives -1 and leaves nothing to close.
            if (held != stream && held >= 0) {
                ::close(held);
            }
        }
    }
#endif
}

// Whether the window's platform has a display to show on; asked before Qt aborts for want of one.
bool display_available()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Only the environment is read, with no attempt to connect. A display that is named but cannot
    // be reached passes this test and is left to the start guard in run_quorvane.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty()) {
        return x11 || wayland;
    }
    // Compared as a prefix, because the variable can hold more than the bare name, as in
    // wayland-egl.
    if (platform.startsWith(u"xcb")) {
        return x11;
    }
    if (platform.startsWith(u"wayland")) {
        return wayland;
    }
#endif
    // Platforms that need neither variable, such as offscreen, and systems outside this branch are
    // taken to have a display.
    return true;
}

}  // namespace

// Turns the arguments into a Command or one message, never both, and neither prints nor exits. It
// needs no application object, so run_quorvane can call it before deciding which kind to create.
CommandParse parse_command_line(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Options options;
    options.add_to(parser);
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Only the first unknown option is reported, with the dash count that fits its length.
            const QString name = unknown.constFirst();
            return {std::nullopt, QStringLiteral("unknown option \"%1%2\"; %3")
                                      .arg(name.size() == 1 ? "-" : "--", name, allowed_options)};
        }
        // Reshapes Qt's own sentence to match the other messages: double quotes, no full stop, a
        // small first letter. "Missing value after '--open'." becomes: missing value after
        // "--open"; see --help.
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
    // Has to come before anything that may open a file, or that file could take the number of a
    // closed standard stream.
    keep_standard_streams_open();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // Copied before any application object exists, because QApplication removes the arguments
        // it recognises from argv. The parser therefore sees, and may refuse, the options Qt would
        // have taken.
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandParse parsed = parse_command_line(arguments);
    if (!parsed.command) {
        print_line(stderr, QStringLiteral("quorvane: ") + readable_message(parsed.error));
        return exit_bad_input;
    }
    const Command& command = *parsed.command;
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    if (command.action == CommandAction::help || command.action == CommandAction::version ||
        command.action == CommandAction::list_modes) {
        // A core application is enough for text, so these three actions work without a display.
        QCoreApplication core(argc, argv);
        QCommandLineParser parser;
        // The parser used for parsing is not returned, so the help text comes from a new one
        // filled with the same definitions.
        Options().add_to(parser);
        const QString text = command.action == CommandAction::help
                                 ? parser.helpText().trimmed() + QStringLiteral("\n\n") + exit_statuses
                             : command.action == CommandAction::list_modes
                                 ? mode_list()
                                 : QStringLiteral("quorvane ") + QStringLiteral(QUORVANE_VERSION);
        // A failed write counts even for help text, so a script with a closed or full output sees
        // status 1.
        if (const std::optional<QString> error = write_standard_output((text + u'\n').toUtf8())) {
            print_line(stderr, QStringLiteral("quorvane: ") + *error);
            return exit_write_failed;
        }
        return exit_ok;
    }
    if (command.action != CommandAction::window) {
        // Files need no display: offscreen whatever platform the environment names.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsEmpty("SOURCE_DATE_EPOCH")) {
            // A reproducible build wants the same bytes each run: hashed tables (a PDF's
            // fonts among them) then keep one order.
            QHashSeed::setDeterministicGlobalSeed();
        }
        // Installed before the application is created, so that messages from its start-up are
        // filtered as well.
        qInstallMessageHandler(quiet_messages);
        QApplication application(argc, argv);
        return act_headless(command);
    }
    // This check is only for the window; every other action has returned by now.
    if (!display_available()) {
        print_line(stderr, QStringLiteral("quorvane: ") + no_display_message());
        return exit_write_failed;
    }

    PlatformStartGuard platform_start(exit_write_failed);  // a display named but not reached, as above
    QApplication application(argc, argv);
    // Released as soon as the constructor returns, so the guard covers only the start of the
    // platform and not the rest of the run.
    platform_start.release();
    // Declared after the application and before the app object that uses it; destruction runs in
    // reverse, so the app object goes first, then the window, then the application.
    QMainWindow root;
    // The caller's hook runs once the application exists and before the app object is built. Only
    // the window path calls it, and it is not tested for null.
    before_window();
    UniversalSystemApp app(&root);
    install_file_actions(app);
    new WindowSettings(app);  // owned by the window, as the Edit menu
    auto* edit = new EditActions(app);
    // The sweep shares the edit actions' undo history, and its callback keeps the plain pointer,
    // so the edit actions must stay alive for as long as the sweep can call it.
    new Sweep(app, edit->history(), [edit] { return edit->sweep_target(); });
    // Applied before the window is shown, so it first appears with the requested scenario.
    if (command.scenario) {
        apply_scenario(app, *command.scenario);
    }
    fit_to_screen(root);
    root.show();
    return QApplication::exec();
}

}  // namespace quorvane
