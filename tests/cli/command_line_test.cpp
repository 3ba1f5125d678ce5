// SPDX-License-Identifier: GPL-3.0-or-later
// The built `quorvane` run as a user or a script runs it: exit status, standard error and
// what it leaves on disk.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One finished run of quorvane. run() and run_with() fill all three fields from the process: exit
// code, then standard output and standard error decoded as UTF-8. The decoding replaces bytes that
// are not valid UTF-8, so binary output such as a JPEG cannot be compared through `out`; files are
// compared through read(), which keeps raw bytes.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Shared ground of the suites here: a scratch folder plus helpers to fill it, run quorvane in it
// and look at what is left. GoogleTest builds a new fixture object for each test, so each test
// starts with an empty folder of its own, removed when the fixture is destroyed.
struct CommandLineTest : ::testing::Test {
    QTemporaryDir folder;

    // Full path for the test process, whose working directory is elsewhere. Arguments given to
    // quorvane stay relative, because the child runs inside the folder.
    QString path(const QString& name) const { return folder.filePath(name); }

    /// Runs quorvane in the scratch folder; `limit_file_size` makes every write past 1 KiB fail.
    Outcome run(const QStringList& arguments, bool limit_file_size = false) const
    {
        // Starts one child process and blocks until it ends. The child inherits the test's
        // environment less the three variables that could lead it to a display. SOURCE_DATE_EPOCH
        // is not among them, so a test that depends on it goes through run_with(), which clears it
        // first.
        QProcess process;
        process.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));  // it must choose offscreen itself
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(environment);
        if (limit_file_size) {
            // As a full disk would: writes fail with EFBIG instead of raising SIGXFSZ.
            process.setChildProcessModifier([] {
                // This runs in the child after the fork and before quorvane is loaded, so the test
                // process keeps its own limits. An ignored signal and a resource limit both
                // survive exec, which is how they reach quorvane.
                std::signal(SIGXFSZ, SIG_IGN);
                // Soft and hard limit in bytes. The limit applies to files, not to pipes, so the
                // error message still reaches the test through standard error.
                const rlimit limit{1024, 1024};
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        // The arguments go to the program as a list with no shell between, so spaces, quotes,
        // empty strings and control characters in the tables arrive exactly as written.
        process.start(QStringLiteral(QUORVANE_EXECUTABLE), arguments);
        // Up to 60 seconds. A timeout or a failed start is recorded as a test failure naming the
        // arguments, and the function still goes on to return an Outcome, since EXPECT does not
        // leave it.
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(u' ').toStdString();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    /// Runs quorvane as run() does, with `environment` added ("NAME=value") and `prepare`
    /// applied to the process before it starts.
    Outcome run_with(const QStringList& arguments, const QStringList& environment,
                     const std::function<void(QProcess&)>& prepare = {}) const
    {
        // Same course as run(), but with a controlled environment: the variables below are
        // cleared, then the caller's settings go in, then `prepare` gets the process.
        QProcess process;
        process.setWorkingDirectory(folder.path());
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // Clearing comes before inserting, so a test can hand back one of these names, for
        // instance QT_QPA_PLATFORM=xcb, and have its value hold. SOURCE_DATE_EPOCH is cleared so
        // that a value set by the build around the tests cannot date a PDF.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "SOURCE_DATE_EPOCH"}) {
            variables.remove(QLatin1String(name));
        }
        for (const QString& setting : environment) {
            // Splits at the first equals sign: section 0 to 0 is the name, section 1 onwards is
            // the whole rest. "DISPLAY=:500" gives DISPLAY and ":500", and a value that itself
            // holds an equals sign stays in one piece.
            variables.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        }
        process.setProcessEnvironment(variables);
        // An empty std::function tests false, which is the default argument. The call has to come
        // before start(), because output redirection and the child modifier take effect when the
        // process is started.
        if (prepare) {
            prepare(process);
        }
        process.start(QStringLiteral(QUORVANE_EXECUTABLE), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(u' ').toStdString();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Names in the folder itself, sorted. The filter leaves out subfolders, hidden files and
    // FIFOs, so the FIFO tests list the folder with QDir::System instead.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }

    // The file is closed when `file` goes out of scope, so its bytes are on disk before a
    // following run() reads them. A failed ASSERT leaves this helper but not the test that called
    // it.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Raw bytes with no text conversion. A file that cannot be opened reads as empty, so a test
    // that expects content fails on the comparison.
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// One refused command line and the message it must give. The tables below feed these rows to
// BadCommandLine.
struct BadLine {
    // Becomes the last part of the test's name, so it must be made of letters, digits and
    // underscores and be unique within its table.
    const char* name;
    QStringList arguments;
    const char* message;  // the whole stderr line, after "quorvane: "
};

// GoogleTest finds this overload by the row's type when it describes a parameter. Without it the
// row would be printed as a dump of its bytes.
void PrintTo(const BadLine& row, std::ostream* out)
{
    *out << row.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from ::testing::Test;
// TestWithParam would bring in that base a second time. The suite is instantiated twice, with the
// general table and with the --list-modes one.
class BadCommandLine : public CommandLineTest, public ::testing::WithParamInterface<BadLine> {};

// The whole of standard error is compared, so a second line, a warning from Qt or a missing line
// end fails the test just as a wrong message does.
TEST_P(BadCommandLine, ExitsWithStatus2AndOneLineAndWritesNothing)
{
    // Written for every row, though only some open it. It is well-formed JSON with an unknown
    // mode, so rows that name it without expecting a complaint about it also show that another
    // check came first, as scenario_and_mode does.
    write(QStringLiteral("bad.json"), R"({"format": "quorvane-scenario", "version": 1, "mode": "Fourth Order"})");
    const Outcome result = run(GetParam().arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.toStdString(), "quorvane: " + std::string(GetParam().message) + "\n");
    EXPECT_EQ(result.out, QString());
    // Rows that name an output such as p.png or d.csv must not have created it, so the scenario
    // written above is the one file allowed.
    EXPECT_EQ(files(), QStringList{"bad.json"});
}

const QString modes = QStringLiteral(
    "allowed: zero, first, second, resonance, \"Zero Order\", \"First Order\", \"Second Order\", "
    "\"Resonance (Freq Response)\"");

// Several rows pin a limit by its numbers. 10000x10000 at scale 8 is 80000 pixels a side, or
// 6,400,000,000, far over 536,870,911; the suggested 23170x23170 is 536,848,900 and fits, while
// 23171 a side would not. The row same_pin_twice writes 0.2 and 2e-1, so pins must be compared as
// numbers after left-out parameters are filled in, not as text. A changed option list, range or
// wording has to be changed here too.
const BadLine bad_lines[] = {
    {"unknown_option", {"--colour", "red", "--render", "p.png"},
     "unknown option \"--colour\"; allowed: --open, --mode, --set, --pin, --characteristics, --no-characteristics, "
     "--pole-map, --phase, --envelope, --render, --format, --size, --scale, --export-csv, --metrics, --save-scenario, --list-modes, --sweep, --frames, --help, --version"},
    {"missing_value", {"--render"}, "missing value after \"--render\"; see --help"},
    {"unknown_mode", {"--mode", "third", "--metrics"}, "unknown mode \"third\"; allowed: zero, first, second, "
                                                       "resonance, \"Zero Order\", \"First Order\", \"Second Order\", "
                                                       "\"Resonance (Freq Response)\""},
    {"unknown_key", {"--mode", "second", "--set", "gain=2", "--render", "p.png"},
     "--set: unknown key \"gain\"; allowed: t_max, y_max, K, wn, zeta"},
    {"key_of_another_mode", {"--mode", "zero", "--set", "tau=2", "--export-csv", "d.csv"},
     "--set: \"tau\" is not a slider of Zero Order; allowed: t_max, y_max, K"},
    {"not_key_value", {"--mode", "zero", "--set", "K", "--metrics"},
     "--set \"K\" must be KEY=VALUE; keys of Zero Order: t_max, y_max, K"},
    {"not_a_number", {"--mode", "second", "--set", "zeta=low", "--metrics"},
     "--set: zeta = \"low\" is not a number; allowed: 0 to 2"},
    {"infinite", {"--mode", "second", "--set", "K=inf", "--metrics"}, "--set: K must be a finite number"},
    {"out_of_range", {"--mode", "First Order", "--set", "tau=5.5", "--render", "p.svg"},
     "--set: tau = 5.5 is outside its slider's range 0.1 to 5"},
    {"set_key_twice", {"--mode", "second", "--set", "zeta=0.3", "--set", "zeta=0.5", "--metrics"},
     "--set: zeta is given twice; give each key once"},
    {"pin_key_twice", {"--mode", "second", "--pin", "zeta=0.2,zeta=0.3", "--metrics"},
     "--pin: zeta is given twice; give each key once"},
    {"pin_axis_key", {"--mode", "second", "--pin", "zeta=0.2,t_max=3", "--render", "p.png"},
     "--pin: \"t_max\" is not a parameter of Second Order; allowed: K, wn, zeta"},
    {"seven_pins", {"--pin", "K=1", "--pin", "K=2", "--pin", "K=3", "--pin", "K=4", "--pin", "K=5", "--pin", "K=4.5",
                    "--pin", "K=3.5", "--metrics"},
     "--pin: at most 6 pins are allowed"},
    {"same_pin_twice", {"--mode", "second", "--pin", "zeta=0.2", "--pin", "K=1,zeta=2e-1", "--metrics"},
     "--pin: pins 1 and 2 are the same curve (K=1, wn=3, zeta=0.2); each pin must differ from the others in at "
     "least one parameter"},
    // The left-out parameters are the mode's initial ones: ζ = 0.4 at K = 1.
    {"pin_same_as_another_by_default", {"--mode", "second", "--pin", "zeta=0.3", "--pin", "zeta=0.4", "--pin", "K=1",
                                        "--render", "p.png"},
     "--pin: pins 2 and 3 are the same curve (K=1, wn=3, zeta=0.4); each pin must differ from the others in at "
     "least one parameter"},
    {"size_too_small", {"--render", "p.png", "--size", "99x400"},
     "--size \"99x400\" is not allowed; give WxH with each side from 100 to 10000 px"},
    {"size_too_large", {"--render", "p.png", "--size", "400x10001"},
     "--size \"400x10001\" is not allowed; give WxH with each side from 100 to 10000 px"},
    {"size_not_wxh", {"--render", "p.png", "--size", "400"},
     "--size \"400\" is not allowed; give WxH with each side from 100 to 10000 px"},
    {"scale_too_large", {"--render", "p.png", "--scale", "9"},
     "--scale \"9\" is not allowed; give a number from 1 to 8"},
    {"scale_below_one", {"--render", "p.png", "--scale", "0.5"},
     "--scale \"0.5\" is not allowed; give a number from 1 to 8"},
    {"scale_for_svg", {"--render", "p.svg", "--scale", "2"},
     "--scale applies to PNG and JPEG only; drop it or render a .png or .jpg"},
    {"scale_for_gif", {"--render", "p.gif", "--sweep", "K=1:2", "--scale", "2"},
     "--scale does not apply to a .gif sweep; drop it"},
    {"unsupported_extension", {"--render", "p.bmp"},
     "--render \"p.bmp\": unsupported extension; allowed: .png, .svg, .pdf, .jpg, .jpeg"},
    {"gif_without_sweep", {"--render", "p.gif"}, "--render to a .gif needs --sweep KEY=FROM:TO"},
    {"two_actions", {"--render", "p.png", "--metrics"},
     "give one of --render, --export-csv, --metrics and --save-scenario, not several"},
    {"invalid_scenario", {"--open", "bad.json", "--render", "p.png"},
     "invalid scenario bad.json: unknown mode \"Fourth Order\"; allowed: \"Zero Order\", \"First Order\", "
     "\"Second Order\", \"Resonance (Freq Response)\""},
    // The window never appears for a scenario it cannot use.
    {"invalid_scenario_for_window", {"bad.json"},
     "invalid scenario bad.json: unknown mode \"Fourth Order\"; allowed: \"Zero Order\", \"First Order\", "
     "\"Second Order\", \"Resonance (Freq Response)\""},
    {"missing_scenario", {"missing.json"}, "cannot open missing.json: No such file or directory"},
    {"scenario_and_mode", {"--open", "bad.json", "--mode", "zero", "--metrics"},
     "give either a scenario or --mode, not both"},
    {"set_without_mode", {"--set", "K=2", "--metrics"}, "--set goes with --mode M or a scenario, whose slider it sets"},
    {"size_without_render", {"--metrics", "--size", "400x300"}, "--size and --scale go with --render only"},
    {"mode_twice", {"--mode", "zero", "--mode", "first", "--metrics"}, "--mode is given 2 times; it is allowed once"},
    {"empty_scenario_name", {"--open", "", "--metrics"}, "--open: the file name is empty"},
    {"empty_output_name", {"--export-csv", ""}, "--export-csv: the file name is empty"},
    {"folder_as_output", {"--export-csv", "."}, "--export-csv \".\" is a folder; give a file name"},
    {"csv_named_png", {"--export-csv", "out.png"}, "--export-csv \"out.png\": the extension says PNG, but --export-csv "
                                                   "writes CSV"},
    {"scenario_named_csv", {"--save-scenario", "s.CSV"}, "--save-scenario \"s.CSV\": the extension says CSV, but "
                                                         "--save-scenario writes JSON"},
    {"format_contradicts_extension", {"--render", "p.png", "--format", "pdf"},
     "--render \"p.png\": the extension says PNG, but --format says PDF"},
    {"no_extension", {"--render", "plot"}, "--render \"plot\" has no extension; add .png, .svg, .pdf or .jpg, or give "
                                           "--format"},
    {"stdout_without_format", {"--render", "-"}, "--render - writes standard output; give --format png, svg, pdf or jpg"},
    {"unknown_format", {"--render", "-", "--format", "gif"}, "--format \"gif\" is not allowed; give png, svg, pdf or jpg"},
    {"format_without_render", {"--metrics", "--format", "png"}, "--format goes with --render only"},
    {"more_pixels_than_an_image_holds", {"--render", "p.png", "--size", "10000x10000", "--scale", "8"},
     "--size 10000x10000 at --scale 8: 80000x80000 pixels is too large an image; at most 536870911 pixels are "
     "allowed (about 23170x23170)"},
    {"number_too_large", {"--mode", "first", "--set", "tau=1e309", "--metrics"},
     "--set: tau = 1e309 is out of range; allowed: 0.1 to 5"},
    {"both_characteristics", {"--characteristics", "--no-characteristics", "--metrics"},
     "give --characteristics or --no-characteristics, not both"},
    {"control_characters_in_key", {"--mode", "second", "--set", "z\x1b[2J\neta=1", "--metrics"},
     "--set: unknown key \"z\\u001B[2J\\neta\"; allowed: t_max, y_max, K, wn, zeta"},
};

// The lambda names each test after its row, giving
// Table/BadCommandLine.ExitsWithStatus2AndOneLineAndWritesNothing/unknown_option instead of an
// index that shifts when a row is inserted.
INSTANTIATE_TEST_SUITE_P(Table, BadCommandLine, ::testing::ValuesIn(bad_lines),
                         [](const auto& info) { return std::string(info.param.name); });

// --list-modes prints and exits: whatever else is given with it is refused, not dropped unread.
const BadLine list_modes_lines[] = {
    {"with_save_scenario", {"--list-modes", "--save-scenario", "new.json"},
     "--list-modes goes alone; drop --save-scenario"},
    {"with_export_csv", {"--list-modes", "--export-csv", "out.csv"}, "--list-modes goes alone; drop --export-csv"},
    {"after_render", {"--render", "x.png", "--list-modes"}, "--list-modes goes alone; drop --render"},
    {"with_unknown_mode", {"--list-modes", "--mode", "bogus"}, "--list-modes goes alone; drop --mode"},
    {"with_open", {"--list-modes", "--open", "bad.json"}, "--list-modes goes alone; drop --open"},
    {"with_a_flag", {"-list-modes", "-characteristics"}, "--list-modes goes alone; drop --characteristics"},
    {"with_a_scenario", {"--list-modes", "bad.json"}, "--list-modes goes alone; drop \"bad.json\""},
};

// A second instantiation needs its own prefix, but the test body is the same, so these refusals
// are also checked for status 2 and no output. The order of the options makes no difference, and
// with_a_flag shows that single-dash spellings are taken while the message uses the double-dash
// form.
INSTANTIATE_TEST_SUITE_P(ListModesAlone, BadCommandLine, ::testing::ValuesIn(list_modes_lines),
                         [](const auto& info) { return std::string(info.param.name); });

// Each renders without a display, prints nothing and writes a file of its type.
TEST_F(CommandLineTest, RendersEachFormatHeadless)
{
    // The bytes each type must start with. For PNG that is the full eight-byte signature; the
    // others are the opening text of the format.
    const std::pair<const char*, QByteArray> cases[] = {
        {"p.png", "\x89PNG\r\n\x1a\n"}, {"p.svg", "<svg"}, {"p.pdf", "%PDF"}};
    for (const auto& [name, signature] : cases) {
        const Outcome result = run({"--mode", "second", "--set", "zeta=0.2", "--characteristics", "--render", name});
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        // Joining the two streams checks both at once: the sum is empty exactly when each of them
        // is.
        EXPECT_EQ(result.err + result.out, QString());
        QByteArray bytes = read(QString::fromLatin1(name));
        // An SVG may open with an XML declaration. Everything through its closing "?>" and the
        // white space after it is cut, which leaves the root element at the front. The other types
        // do not start this way and pass through unchanged.
        if (bytes.startsWith("<?xml")) {
            bytes = bytes.mid(bytes.indexOf("?>") + 2).trimmed();
        }
        EXPECT_TRUE(bytes.startsWith(signature)) << name;
    }
}

// The same figure gives the same bytes from one run to the next: the SVG drew the axes in an
// order that changed with each run's hash seed.
TEST_F(CommandLineTest, AFigureIsTheSameEveryRun)
{
    // The bytes of the first run, against which the other three are held. Each round is a separate
    // process, which matters because Qt picks its hash seed once per process, so drawing
    // repeatedly in one process would not show the difference.
    QByteArray first;
    for (int run_number = 0; run_number < 4; ++run_number) {
        const QString name = QStringLiteral("r%1.svg").arg(run_number);
        ASSERT_EQ(run({"--mode", "second", "--render", name}).status, 0);
        if (run_number == 0) {
            first = read(name);
        } else {
            EXPECT_EQ(read(name), first) << run_number;
        }
    }
}

TEST_F(CommandLineTest, PngSizeAndScaleMultiply)
{
    // The image is size times scale: 640 x 1.5 = 960 wide and 480 x 1.5 = 720 high, the two
    // numbers checked below.
    ASSERT_EQ(run({"--mode", "resonance", "--render", "p.png", "--size", "640x480", "--scale", "1.5"}).status, 0);
    const QByteArray png = read(QStringLiteral("p.png"));
    // The IHDR chunk: width and height as big-endian 32-bit numbers at bytes 16 and 20.
    ASSERT_GE(png.size(), 24);
    // The casts keep bytes of 0x80 and above positive where char is signed. 960 is stored as 00 00
    // 03 C0, and C0 taken as a negative number would set all the higher bits. The size check above
    // covers the last byte read, at index 23.
    const auto be32 = [&png](int at) {
        return (uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8) | uchar(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 960u);
    EXPECT_EQ(be32(20), 720u);
}

TEST_F(CommandLineTest, WriteFailureExitsWith1AndLeavesTheOldFileIntact)
{
    // Both outputs exist beforehand with known contents, so the test can tell a file left alone
    // from one cut short, emptied or replaced.
    write(QStringLiteral("p.png"), "old picture");
    write(QStringLiteral("d.csv"), "old data");
    for (const QStringList& arguments : {QStringList{"--render", "p.png"}, QStringList{"--export-csv", "d.csv"}}) {
        // With the size limit on, any output over 1 KiB fails partway through writing, after some
        // bytes may already have been accepted.
        const Outcome result = run(arguments, true);
        EXPECT_EQ(result.status, 1) << arguments.join(u' ').toStdString();
        // The pattern must match the whole of standard error. The reason after the colon is left
        // open, since its wording comes from the system.
        EXPECT_THAT(result.err.toStdString(),
                    ::testing::MatchesRegex("quorvane: cannot write " + arguments[1].toStdString() + ": .+\n"));
    }
    EXPECT_EQ(read(QStringLiteral("p.png")), "old picture");
    EXPECT_EQ(read(QStringLiteral("d.csv")), "old data");
    EXPECT_THAT(files(), ::testing::UnorderedElementsAre("p.png", "d.csv"));  // no temporary left behind

    // The size limit is off here, so the missing folder is the cause. It counts as a failed write
    // with status 1, not as bad input with status 2.
    const Outcome missing_folder = run({"--export-csv", "nowhere/d.csv"});
    EXPECT_EQ(missing_folder.status, 1);
    EXPECT_EQ(missing_folder.err, QStringLiteral("quorvane: cannot write nowhere/d.csv: the folder does not exist\n"));
}

TEST_F(CommandLineTest, OpensAScenarioAndAddsPinsAndSettings)
{
    // The file gives only zeta. The other values in the CSV head must come from the mode's initial
    // ones, as t_max=2.5 and K=1 do.
    write(QStringLiteral("s.json"), R"x({"format": "quorvane-scenario", "version": 1, "mode": "Resonance (Freq Response)",
                                        "values": {"zeta": 0.3}})x");
    const Outcome result = run({"--open", "s.json", "--export-csv", "d.csv"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out + result.err, QString());
    const QList<QByteArray> lines = read(QStringLiteral("d.csv")).split('\n');
    // Six comment lines, for the program, the mode and its four values, followed by the column
    // names.
    EXPECT_THAT(lines.mid(0, 7), ::testing::ElementsAre("# Quorvane 1.0.0", "# mode=Resonance (Freq Response)",
                                                        "# t_max=2.5", "# y_max=5", "# K=1", "# zeta=0.3",
                                                        "ratio,magnification"));
    // Seven head lines and 2000 data rows; the 1 is the empty piece that split() yields after the
    // final line end.
    EXPECT_EQ(lines.size(), 7 + 2000 + 1);
}

TEST_F(CommandLineTest, MetricsAreOneJsonLineInOrder)
{
    const Outcome result = run({"--mode", "second", "--set", "zeta=0.25", "--set", "wn=2", "--metrics"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QString());
    // Ending in a line break and holding exactly one means that the output is a single complete
    // line.
    ASSERT_TRUE(result.out.endsWith(u'\n'));
    EXPECT_EQ(result.out.count(u'\n'), 1);
    const QJsonObject metrics = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(metrics.value(u"mode").toString(), QStringLiteral("Second Order"));
    EXPECT_EQ(metrics.value(u"values").toObject().value(u"zeta").toDouble(), 0.25);
    // Checked against the raw text because QJsonObject sorts its keys, so the parsed object cannot
    // show the order in which they were written.
    EXPECT_TRUE(result.out.startsWith(QStringLiteral(
        R"({"mode": "Second Order", "values": {"t_max": 10, "y_max": 2.5, "K": 1, "wn": 2, "zeta": 0.25}, )")));
    // Eight keys: mode, values and the six figures listed below.
    EXPECT_EQ(metrics.keys().size(), 8);  // no time constant outside first order
    QStringList order;
    for (const char* key : {"rise_time", "peak_time", "overshoot_percent", "settling_time", "settling_time_5",
                            "steady_state"}) {
        // A null value is not a double, so this also demands that each figure exists for this
        // curve.
        EXPECT_TRUE(metrics.value(QLatin1String(key)).isDouble()) << key;
        // The closing quote is part of the search, so "settling_time" does not stop at
        // "settling_time_5". Positions are kept as text and turned back into numbers before the
        // comparison, since as text "1000" would sort before "200".
        order << QString::number(result.out.indexOf(QStringLiteral("\"%1\"").arg(QLatin1String(key))));
    }
    for (qsizetype i = 1; i < order.size(); ++i) {
        EXPECT_LT(order[i - 1].toInt(), order[i].toInt());
    }
}

// Input echoed back in a message is shortened in its middle, the rest of the message kept.
TEST_F(CommandLineTest, ALongInputIsShortenedInItsMessage)
{
    // 5003 characters. The message must keep the last twelve after the ellipsis, nine x and END,
    // and then go on with the list of allowed modes, all in fewer than 200 characters.
    const QString mode = QString(5000, u'x') + QStringLiteral("END");
    const Outcome result = run(QStringList{"--mode", mode, "--metrics"});
    EXPECT_EQ(result.status, 2);
    EXPECT_LT(result.err.size(), 200) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("…xxxxxxxxxEND\"; allowed: zero, first"))) << result.err.toStdString();
}

// A number no double holds, in a file or on the line, is named for what it is, and one of a
// thousand digits is echoed shortened.
TEST_F(CommandLineTest, NumbersNoDoubleHoldsAreNamedShortly)
{
    // A thousand nines lies far above the largest double, about 1.8e308, while 1e-400 lies below
    // the smallest positive one, about 4.9e-324. The first would overflow to infinity and the
    // second would round to 0 without a word.
    const QByteArray nines(1000, '9');
    write(QStringLiteral("small.json"),
          R"({"format": "quorvane-scenario", "version": 1, "mode": "second", "values": {"zeta": 1e-400}})");
    write(QStringLiteral("huge.json"),
          R"({"format": "quorvane-scenario", "version": 1, "mode": "second", "values": {"K": )" + nines + "}}");
    // Columns count from 1 and point at the number's first character. In small.json the text up to
    // and including the space after "zeta": takes 83 characters, so the number is at 84; the
    // shorter key K puts it at 81 in huge.json.
    const std::pair<QStringList, QString> cases[] = {
        {{"--open", "small.json", "--metrics"},
         "the number 1e-400 at line 1, column 84 is too close to 0 for a double; write 0 or a number of at least "
         "5e-324 in size"},
        {{"--mode", "second", "--set", "zeta=1e-400", "--metrics"},
         "--set: zeta = 1e-400 is too close to 0 for a double; allowed: 0 to 2"},
        {{"--open", "huge.json", "--metrics"}, "999…999999999999 at line 1, column 81 is out of range; numbers must be finite"},
        {{"--mode", "second", "--set", "K=" + QString::fromLatin1(nines), "--metrics"},
         "is out of range; allowed: 0.1 to 5"},
    };
    for (const auto& [arguments, message] : cases) {
        const Outcome result = run(arguments);
        EXPECT_EQ(result.status, 2);
        // A partial match, because the messages differ in what precedes the part of interest. The
        // length check below it catches a number echoed in full.
        EXPECT_TRUE(result.err.contains(message)) << result.err.toStdString();
        EXPECT_LT(result.err.size(), 200) << result.err.toStdString();
    }
}

TEST_F(CommandLineTest, ANegativeZeroIsZero)
{
    // Negative zero compares equal to 0 and so passes the range check of 0 to 2, but it would
    // print as -0 if its sign were kept. The closing brace in the expected text rules out further
    // digits.
    const Outcome result = run({"--mode", "second", "--set", "zeta=-0", "--metrics"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("\"zeta\": 0}"))) << result.out.toStdString();
}

// Shortest round-trip numbers, null where a value is absent, the mode's own keys.
TEST_F(CommandLineTest, MetricsOfEachKindOfMode)
{
    // A first-order rise with tau = 5 has covered 1 - e^(-2/5), about 33 percent, of its way after
    // 2 seconds, so no settling time lies within the axis. It must be reported as null, not as a
    // guess or as 0.
    const Outcome first = run({"--mode", "first", "--set", "t_max=2", "--set", "tau=5", "--metrics"});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const QJsonObject first_metrics = QJsonDocument::fromJson(first.out.toUtf8()).object();
    EXPECT_EQ(first_metrics.value(u"time_constant").toDouble(), 5.0);
    EXPECT_TRUE(first.out.contains(QStringLiteral("\"time_constant\": 5")));
    // Two seconds are far too short for a five-second time constant to settle.
    EXPECT_TRUE(first_metrics.value(u"settling_time").isNull());

    const Outcome resonance = run({"--mode", "resonance", "--metrics"});
    ASSERT_EQ(resonance.status, 0) << resonance.err.toStdString();
    const QJsonObject resonance_metrics = QJsonDocument::fromJson(resonance.out.toUtf8()).object();
    // keys() returns the names sorted, so this list is alphabetical whatever the output order.
    // Being exact, it also fails if step-response figures such as rise_time appear for this mode.
    // The order in the output is checked next on the raw text.
    EXPECT_EQ(resonance_metrics.keys(), QStringList({"bandwidth", "mode", "peak_magnification", "peak_ratio",
                                                      "quality_factor", "values"}));
    EXPECT_TRUE(resonance.out.indexOf(QStringLiteral("\"peak_ratio\"")) <
                resonance.out.indexOf(QStringLiteral("\"bandwidth\"")));
}

TEST_F(CommandLineTest, HelpAndVersion)
{
    // Neither option takes another one with it, and both print to standard output with status 0.
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QStringLiteral("quorvane 1.0.0\n"));
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--open", "--mode", "--set", "--pin", "--characteristics", "--render", "--size",
                               "--scale", "--export-csv", "--metrics"}) {
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    }
}

// Shared by the tests that save, add pins or protect the scenario. It uses the short mode name,
// and its pin gives only zeta; when saved, that pin comes out with wn = 4 from "values", not with
// the mode's initial wn of 3.
const QByteArray lesson = R"({"format": "quorvane-scenario", "version": 1, "mode": "second",
  "values": {"zeta": 0.2, "wn": 4}, "pins": [{"zeta": 0.7}], "characteristics": true})";

// Scenario files the reader refuses, with what it says about each.
struct BadFile {
    // Serves as the test's name, under the same rules as the name in BadLine.
    const char* name;
    // A QByteArray, not a C string, so that a row can hold NUL bytes. The utf16 row passes its
    // length of 6 explicitly, because a C string would end at the first NUL.
    QByteArray bytes;
    const char* message;  // after "quorvane: invalid scenario s.json: "
};

void PrintTo(const BadFile& row, std::ostream* out)
{
    *out << row.name;
}

// A suite of its own because its parameter is a file, while the command line stays the same for
// each row.
class BadScenarioFile : public CommandLineTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadScenarioFile, SaysWhatIsWrongInOneLine)
{
    write(QStringLiteral("s.json"), GetParam().bytes);
    // The options themselves are valid, so the refusal can come only from the file. The CSV must
    // not be created even though its name was accepted.
    const Outcome result = run({"--open", "s.json", "--export-csv", "d.csv"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.toStdString(), "quorvane: invalid scenario s.json: " + std::string(GetParam().message) + "\n");
    EXPECT_EQ(files(), QStringList{"s.json"});
}

const BadFile bad_files[] = {
    {"repeated_key", R"({"format": "quorvane-scenario", "version": 1, "mode": "zero",
 "values": {"K": 2, "K": 3}})",
     "key \"K\" repeated at line 2, column 21; each key may appear once in an object"},
    {"repeated_key_spelt_differently", R"({"format": "quorvane-scenario", "version": 1, "mode": "zero", "mod\u0065": "first"})",
     "key \"mode\" repeated at line 1, column 63; each key may appear once in an object"},
    {"empty", "  \n", "the file is empty; a scenario is one JSON object in UTF-8"},
    {"utf16", QByteArray("\xFF\xFE{\0\"\0", 6), "the file is UTF-16 text; save it as UTF-8"},
    {"number_too_large", R"({"format": "quorvane-scenario", "version": 1, "mode": "first", "values": {"tau": 1e309}})",
     "the number 1e309 at line 1, column 82 is out of range; numbers must be finite"},
    {"nul_and_escape_in_key", R"({"format": "quorvane-scenario", "version": 1, "mode": "zero", "values": {"K\u0000\u001b[2J": 1}})",
     "values: unknown key \"K\\u0000\\u001B[2J\"; allowed: t_max, y_max, K"},
    // Qt's reader takes these, reading "1." as 1 and "mod\e" as "mode"; RFC 8259 does not.
    {"number_with_bare_point", R"({"format": "quorvane-scenario", "version": 1, "mode": "first", "values": {"tau": 1.}})",
     "not valid JSON at line 1, column 82: 1. is not a JSON number; write a digit after the point, as in 1.0, or no point"},
    {"unknown_escape_in_key", R"({"format": "quorvane-scenario", "version": 1, "mod\e": "first"})",
     "not valid JSON at line 1, column 51: the escape \\e is not allowed; allowed in a string: \\\" \\\\ \\/ \\b \\f \\n "
     "\\r \\t and \\u with four hex digits"},
    {"raw_line_break_in_string", "{\"format\": \"quorvane-scenario\", \"version\": 1, \"mode\": \"first\n\"}",
     "not valid JSON at line 1, column 61: a raw line break inside a string; close the string before it, or write it as \\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadScenarioFile, ::testing::ValuesIn(bad_files),
                         [](const auto& info) { return std::string(info.param.name); });

// Short mode names work in files as on the command line; --set overrides the file and
// --no-characteristics its characteristics; what --save-scenario writes reads back the same.
TEST_F(CommandLineTest, SaveScenarioWritesWhatTheOptionsDescribe)
{
    write(QStringLiteral("lesson.json"), lesson);
    // Each option contradicts the file: zeta goes from 0.2 to 0.3 and the characteristics from on
    // to off. The saved file must show the options' side.
    const Outcome saved = run({"--open", "lesson.json", "--set", "zeta=0.3", "--no-characteristics",
                               "--save-scenario", "out.json"});
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    // The full text is compared, which fixes key order, layout and number format. The file's short
    // mode name is saved as the full one, and the values it left out, t_max, y_max and K, are
    // written with their initial values.
    EXPECT_EQ(read(QStringLiteral("out.json")),
              "{\n  \"format\": \"quorvane-scenario\",\n  \"version\": 1,\n  \"mode\": \"Second Order\",\n"
              "  \"values\": {\"t_max\": 10, \"y_max\": 2.5, \"K\": 1, \"wn\": 4, \"zeta\": 0.3},\n"
              "  \"pins\": [\n    {\"K\": 1, \"wn\": 4, \"zeta\": 0.7}\n  ],\n  \"characteristics\": false\n}\n");
    // Reading the saved file and saving it again must change nothing, so everything the writer
    // puts out is understood by the reader.
    const Outcome again = run({"--open", "out.json", "--save-scenario", "-"});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(again.out.toUtf8(), read(QStringLiteral("out.json")));
}

// A --pin the scenario already holds is refused, as two --pins of one curve are.
TEST_F(CommandLineTest, APinTheScenarioHoldsIsRefused)
{
    write(QStringLiteral("lesson.json"), lesson);
    // The scenario's own pin has zeta 0.7 and, filled in, K = 1 and wn = 4, so this --pin
    // describes the same curve although it names different keys. The scenario's pins are numbered
    // first, which makes the new one pin 2.
    const Outcome result = run({"--open", "lesson.json", "--pin", "zeta=0.7,wn=4", "--save-scenario", "out.json"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, QStringLiteral("quorvane: --pin: pins 1 and 2 are the same curve (K=1, wn=4, zeta=0.7); "
                                         "each pin must differ from the others in at least one parameter\n"));
    EXPECT_EQ(files(), QStringList{"lesson.json"});
}

// "-" is standard output: nothing lands on disk, and each output is whole.
TEST_F(CommandLineTest, DashWritesStandardOutput)
{
    // Each output type with the text it must start with. A message or warning printed ahead of the
    // data would break the match.
    const std::pair<QStringList, QString> cases[] = {
        {{"--mode", "second", "--export-csv", "-"}, "# Quorvane 1.0.0\n# mode=Second Order\n"},
        {{"--mode", "second", "--render", "-", "--format", "svg"}, "<?xml"},
        {{"--mode", "zero", "--save-scenario", "-"}, "{\n  \"format\": \"quorvane-scenario\""},
    };
    for (const auto& [arguments, start] : cases) {
        const Outcome result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.startsWith(start)) << arguments.join(u' ').toStdString();
    }
    EXPECT_EQ(files(), QStringList());
}

// A FIFO with a reader gets the data and stays a FIFO: never renamed over.
TEST_F(CommandLineTest, WritesIntoAFifoInPlace)
{
    const QByteArray fifo = QFile::encodeName(path(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO blocks until the other end is opened too, so the reader needs its own thread
    // while this one waits for quorvane. readAll() returns once the last writer has closed the
    // pipe.
    std::thread reader([&fifo, &received] {
        QFile pipe(QString::fromLocal8Bit(fifo));
        if (pipe.open(QIODevice::ReadOnly)) {
            received = pipe.readAll();
        }
    });
    const Outcome result = run({"--mode", "first", "--export-csv", "pipe"});
    // `received` belongs to the thread until it is joined, so it must not be read before this.
    reader.join();
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(received.startsWith("# Quorvane 1.0.0\n# mode=First Order\n"));
    // Six comment lines, one line of column names and 10000 data rows, each ended by a line break.
    // A write cut short at the pipe's capacity would give fewer.
    EXPECT_EQ(received.count('\n'), 6 + 1 + 10000);
    struct stat status {};
    ASSERT_EQ(::stat(fifo.constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // The System filter is needed for the FIFO to be listed at all. The list also shows that no
    // temporary file was left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
              QStringList{"pipe"});
}

// A scenario from a FIFO is read once: its data is there once.
TEST_F(CommandLineTest, ReadsAScenarioFromAFifoOnce)
{
    const QByteArray fifo = QFile::encodeName(path(QStringLiteral("scenario")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // The open waits until quorvane opens the pipe for reading. The text is written once and the
    // pipe closed, so a program that checked the file in one pass and loaded it in another would
    // find nothing the second time.
    std::thread writer([&fifo] {
        QFile pipe(QString::fromLocal8Bit(fifo));
        if (pipe.open(QIODevice::WriteOnly)) {
            pipe.write(R"({"format": "quorvane-scenario", "version": 1, "mode": "First Order"})");
        }
    });
    const Outcome result = run({"--open", "scenario", "--metrics"});
    writer.join();
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith(QStringLiteral(R"({"mode": "First Order")"))) << result.out.toStdString();
}

// A full or closed standard output is a failed write, not a success.
TEST_F(CommandLineTest, FullOrClosedStandardOutputExitsWith1)
{
    // Two ways for standard output to fail. /dev/full accepts an open but fails writes with "no
    // space left". In the second, the child modifier runs after QProcess has set up the child's
    // streams, so closing the descriptor there takes away the pipe and writes fail as on a bad
    // descriptor.
    const std::pair<std::function<void(QProcess&)>, const char*> cases[] = {
        {[](QProcess& process) { process.setStandardOutputFile(QStringLiteral("/dev/full")); },
         "quorvane: cannot write standard output: No space left on device\n"},
        {[](QProcess& process) { process.setChildProcessModifier([] { ::close(STDOUT_FILENO); }); },
         "quorvane: cannot write standard output: Bad file descriptor\n"},
    };
    for (const auto& [prepare, message] : cases) {
        // One short output and one long one: a single line may sit in a buffer until the final
        // flush, so an error at that point has to be noticed as well.
        for (const QStringList& arguments : {QStringList{"--metrics"}, QStringList{"--export-csv", "-"}}) {
            const Outcome result = run_with(arguments, {}, prepare);
            EXPECT_EQ(result.status, 1) << arguments.join(u' ').toStdString();
            EXPECT_EQ(result.err, QLatin1String(message));
        }
    }
}

// The scenario read is never an output, under any of its names; it stays as it was.
TEST_F(CommandLineTest, RefusesToWriteOverTheScenarioItReads)
{
    write(QStringLiteral("lesson.json"), lesson);
    // A hard link is a second name for the same file, with nothing in the name or path to show it.
    // The test needs the file system's identity of the file to be compared, not the text of the
    // paths.
    ASSERT_EQ(::link(QFile::encodeName(path("lesson.json")).constData(),
                     QFile::encodeName(path("hard.csv")).constData()), 0);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("lesson.json")), path(QStringLiteral("soft.png"))));
    // The same name, the same name spelt with a leading "./", a hard link and a symbolic link. The
    // link names end in .csv and .png to suit their options, so the extension gives no other
    // ground for refusal.
    const QStringList outputs[] = {{"--export-csv", "lesson.json"}, {"--save-scenario", "./lesson.json"},
                                   {"--export-csv", "hard.csv"}, {"--render", "soft.png"}};
    for (const QStringList& output : outputs) {
        const Outcome result = run(QStringList{"--open", "lesson.json"} + output);
        EXPECT_EQ(result.status, 2) << output.join(u' ').toStdString();
        EXPECT_EQ(result.err, QStringLiteral("quorvane: %1 \"%2\" is the scenario being read; write to another file\n")
                                  .arg(output[0], output[1]));
    }
    EXPECT_EQ(read(QStringLiteral("lesson.json")), lesson);
}

TEST_F(CommandLineTest, ListModesAndHelpTellKeysRangesAndStatuses)
{
    const Outcome modes = run({"--list-modes"});
    EXPECT_EQ(modes.status, 0);
    // Samples from several modes, matched with their column spacing and line ends. The t_max line
    // is the resonance one, where the axis is a frequency ratio, so the text for a key depends on
    // its mode.
    for (const char* line : {"zero (\"Zero Order\")\n", "second (\"Second Order\")\n",
                             "  zeta   0 to 2       initial 0.4   Damping ratio ζ\n",
                             "  tau    0.1 to 5     initial 1     Time constant τ (s)\n",
                             "  t_max  1.5 to 5     initial 2.5   Frequency ratio axis limit ω/ωn\n"}) {
        EXPECT_TRUE(modes.out.contains(QString::fromUtf8(line))) << line;
    }
    const Outcome help = run({"--help"});
    EXPECT_TRUE(help.out.contains(QStringLiteral("--list-modes shows every mode's keys")));
    // The table of statuses must close the help text. Its three numbers are the ones the other
    // tests check.
    EXPECT_TRUE(help.out.endsWith(QStringLiteral("Exit status:\n  0  success\n  1  the output could not be written, or "
                                                 "there is no display for the window\n  2  bad input: nothing is "
                                                 "written\n")));
}

// Without a display the window says so in one line; the files are made offscreen even when
// the environment names a display platform.
TEST_F(CommandLineTest, NoDisplay)
{
    // Once with nothing set, so that quorvane chooses the platform itself, and once with xcb
    // requested but no DISPLAY to go with it.
    for (const QStringList& environment : {QStringList{}, QStringList{"QT_QPA_PLATFORM=xcb"}}) {
        const Outcome window = run_with({"--mode", "second"}, environment);
        EXPECT_EQ(window.status, 1);
        EXPECT_EQ(window.err, QStringLiteral("quorvane: no display: run it under a desktop session, or use "
                                             "--render/--export-csv/--metrics\n"));
        // The same environment must not trouble a run that needs no window, even when it asks for
        // xcb.
        const Outcome metrics = run_with({"--mode", "second", "--metrics"}, environment);
        EXPECT_EQ(metrics.status, 0) << metrics.err.toStdString();
    }
}

// A display that is named but not there is no display either: one line and status 1, not
// Qt's abort with its page of advice.
TEST_F(CommandLineTest, ADisplayNoServerAnswersIsNoDisplay)
{
    // A display number no X server here listens on, by socket file or abstract socket.
    QFile sockets(QStringLiteral("/proc/net/unix"));
    // Linux lists its Unix sockets here, abstract ones included, which have no file under /tmp. If
    // the list cannot be read it counts as empty and the socket files alone decide.
    const QByteArray listening = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
    int number = 500;
    // Counts up from 500 until neither a socket file nor a listed socket has the number. The line
    // end in the search keeps X500 from matching a longer number such as X5001.
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
           listening.contains(QStringLiteral("/tmp/.X11-unix/X%1\n").arg(number).toLatin1())) {
        ++number;
    }
    const QString display = QStringLiteral(":%1").arg(number);
    // With the platform left to quorvane and with xcb named outright; both must end in the same
    // message, which repeats the display it tried.
    for (const QStringList& environment : {QStringList{"DISPLAY=" + display},
                                           QStringList{"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"}}) {
        const Outcome window = run_with({"--mode", "second"}, environment);
        EXPECT_EQ(window.status, 1) << environment.join(u' ').toStdString();
        EXPECT_EQ(window.err, QStringLiteral("quorvane: no display: cannot connect to the X display %1; run it under a "
                                             "desktop session, or use --render/--export-csv/--metrics\n")
                                  .arg(display));
    }
}

// The window never waits on a FIFO, as File › Open: given as the scenario to open it is
// refused at once. The files made without a window read one (see ReadsAScenarioFromAFifoOnce).
TEST_F(CommandLineTest, TheWindowRefusesAFifoAsItsScenario)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.json"))).constData(), 0600), 0);
    // None of these asks for an output, so each one means the window; --characteristics alone does
    // not change that.
    for (const QStringList& arguments : {QStringList{"fifo.json"}, QStringList{"--open", "fifo.json"},
                                         QStringList{"--open", "fifo.json", "--characteristics"}}) {
        // Nothing holds the other end of the FIFO, so an attempt to read it would hang until the
        // timeout in run(). There is no display here either, yet status 2 is expected: the
        // scenario is refused before the missing display is reported.
        const Outcome result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_EQ(result.err, QStringLiteral("quorvane: fifo.json: not a regular file; the window opens scenario files "
                                             "only\n"));
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
              QStringList{"fifo.json"});
}

TEST_F(CommandLineTest, JpegByItsExtensionOrByFormat)
{
    // The extension counts in any letter case, and the file keeps the name as it was typed.
    ASSERT_EQ(run({"--mode", "second", "--render", "p.JPEG", "--scale", "2"}).status, 0);
    // The bytes with which a JPEG file starts.
    EXPECT_TRUE(read(QStringLiteral("p.JPEG")).startsWith("\xFF\xD8\xFF"));
    // Only the status is checked, as the decoding in run() does not preserve image bytes. The
    // listing that follows shows that this run added no file.
    const Outcome piped = run({"--mode", "second", "--render", "-", "--format", "jpg"});
    ASSERT_EQ(piped.status, 0);
    EXPECT_EQ(files(), QStringList{"p.JPEG"});
}

// Every content stream of a PDF, inflated.
QList<QByteArray> pdf_streams(const QByteArray& pdf)
{
    QList<QByteArray> streams;
    // Walks through each place where "stream" ends a line. The search resumes one byte further on,
    // so both the opening and the closing keyword turn up here and the closing one has to be
    // sorted out below.
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        // Seven is the length of "stream" and its line break; the data starts right after them.
        const qsizetype begin = at + 7;
        const qsizetype end = pdf.indexOf("endstream", begin);
        // "endstream" contains "stream", so a hit with "end" in the three bytes before it is a
        // closing keyword, not the start of data. A stream with no end is passed over too.
        if (end < 0 || pdf.mid(at - 3, 3) == "end") {
            continue;
        }
        // qUncompress wants the expected size first; it grows its buffer past a low guess.
        QByteArray framed("\0\0\x10\0", 4);
        // The four bytes in front are a big-endian size, here 4096, with the length given because
        // they include NULs. qUncompress returns an empty array for data that is not zlib, so such
        // a stream adds an empty entry.
        framed += pdf.mid(begin, end - begin);
        streams << qUncompress(framed);
    }
    return streams;
}

// Axes and ticks at their real width, not hairlines; SOURCE_DATE_EPOCH makes the bytes repeat.
TEST_F(CommandLineTest, PdfLineWidthsAndReproducibleBytes)
{
    // Ends in --render so that each run below can append its own file name. The characteristics
    // and a pin bring more kinds of lines into the figure.
    const QStringList arguments{"--mode", "second", "--characteristics", "--pin", "zeta=1", "--render"};
    const QStringList epoch{"SOURCE_DATE_EPOCH=1700000000"};
    ASSERT_EQ(run_with(arguments + QStringList{"a.pdf"}, epoch).status, 0);
    ASSERT_EQ(run_with(arguments + QStringList{"b.pdf"}, epoch).status, 0);
    const QByteArray pdf = read(QStringLiteral("a.pdf"));
    // Two separate processes with the same date must agree byte for byte, so no clock time, random
    // identifier or hash order may reach the file.
    EXPECT_EQ(pdf, read(QStringLiteral("b.pdf")));
    // 1700000000 seconds after the start of 1970 is 14 November 2023, 22:13:20 UTC. The match
    // stops before the time zone that follows.
    EXPECT_TRUE(pdf.contains("/CreationDate (D:20231114221320"));
    const QList<QByteArray> streams = pdf_streams(pdf);
    ASSERT_FALSE(streams.isEmpty());
    // A line width is "N w"; 0 is a hairline.
    static const QRegularExpression width_operator(QStringLiteral("(?:^|\\s)([0-9.]+) w\\s"));
    QStringList widths;
    for (const QByteArray& stream : streams) {
        // The pattern wants white space or the start before the number and white space after the
        // w, so it takes whole operators and not letters inside other text. "0.75 w" yields 0.75.
        for (const QRegularExpressionMatch& match : width_operator.globalMatch(QString::fromLatin1(stream))) {
            widths << match.captured(1);
        }
    }
    // Without this, a PDF in which no width was found would pass the next check for want of
    // anything to look at.
    EXPECT_FALSE(widths.isEmpty());
    EXPECT_FALSE(widths.contains(QStringLiteral("0"))) << widths.join(u' ').toStdString();
}

// A SOURCE_DATE_EPOCH set to what no PDF date holds is refused, not replaced by the time of
// writing; the ends of its range date the PDF exactly.
struct EpochCase {
    const char* name;
    // Handed over exactly as written, so a leading space or an escape character is part of what is
    // tested.
    const char* value;
    const char* date;  // the PDF's creation date, or nullptr when the value is refused
};

void PrintTo(const EpochCase& row, std::ostream* out)
{
    *out << row.name;
}

// Parameterised like the suites above, but run through run_with(), since the value under test is
// an environment variable.
class SourceDateEpoch : public CommandLineTest, public ::testing::WithParamInterface<EpochCase> {};

TEST_P(SourceDateEpoch, DatesThePdfOrIsRefused)
{
    const Outcome result = run_with({"--mode", "second", "--render", "p.pdf"},
                                    {QStringLiteral("SOURCE_DATE_EPOCH=") + QString::fromUtf8(GetParam().value)});
    // A row with a date must succeed and be dated so, and the test ends there. Rows without one go
    // on to the refusal below.
    if (GetParam().date != nullptr) {
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_TRUE(read(QStringLiteral("p.pdf")).contains(QByteArray("/CreationDate (D:") + GetParam().date));
        return;
    }
    EXPECT_EQ(result.status, 2);
    QString shown = QString::fromUtf8(GetParam().value);
    // The message shows control characters in escaped form, so the raw value cannot be expected in
    // it. The escape character is the only one the table uses.
    shown.replace(u'\x1b', QStringLiteral("\\u001B"));
    EXPECT_EQ(result.err, QStringLiteral("quorvane: SOURCE_DATE_EPOCH \"%1\" cannot date a PDF; give a whole number of "
                                         "seconds since 1970 from 0 to 253402300799 (the end of 9999), or unset it\n")
                              .arg(shown));
    // The refusal must come before the output is created: not even an empty p.pdf may remain.
    EXPECT_EQ(files(), QStringList());
}

// The range is tested on both sides of its upper end: 253402300799 is the last second of 9999, and
// one more needs a five-digit year, which a PDF date has no room for. 1e9 is a number in range but
// not plain digits, so it is refused, and the twenty nines exceed the largest unsigned 64-bit
// value, about 1.8e19, and must not wrap round into the range.
const EpochCase epochs[] = {
    {"first_second", "0", "19700101000000"},
    {"last_second_of_9999", "253402300799", "99991231235959"},
    {"word", "abc", nullptr},
    {"negative", "-5", nullptr},
    {"exponent", "1e9", nullptr},
    {"beyond_64_bits", "99999999999999999999", nullptr},
    {"year_10000", "253402300800", nullptr},
    {"leading_space", " 1700000000", nullptr},
    {"control_characters", "17\x1b[2J", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Table, SourceDateEpoch, ::testing::ValuesIn(epochs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The test program has its own main() because the Qt application object has to exist while the
// tests run.
int main(int argc, char** argv)
{
    // Created first and kept until main() returns, since it holds on to argc by reference. The
    // call after it sets up GoogleTest along with GoogleMock and takes the flags it knows out of
    // argv.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    // The result is nonzero when a test has failed, and returning it is how the test runner learns
    // of it.
    return RUN_ALL_TESTS();
}
