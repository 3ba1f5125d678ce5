// SPDX-License-Identifier: GPL-3.0-or-later
// Scenarios, data and figures written and read through the window's File actions.
#include "app_fixture.h"
#include "window/app_files.h"
#include "window/sweep.h"
#include "io/csv_export.h"
#include "io/figure_export.h"
#include "io/number_text.h"
#include "io/scenario.h"
#include "plot/plot_canvas.h"
#include "window/double_slider.h"
#include "window/file_actions.h"
#include "window/save_plot_dialog.h"
#include "lesson/mode_catalogue.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

#include <array>
#include <charconv>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvane::testing {
namespace {

/// Readable in failure messages.
std::string text(const std::optional<QString>& message)
{
    return message ? message->toStdString() : std::string("(no error)");
}

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

double parsed_double(const QByteArray& text)
{
    double value = 0.0;
    const auto result = std::from_chars(text.constData(), text.constData() + text.size(), value);
    EXPECT_EQ(result.ptr, text.constData() + text.size()) << text.toStdString();
    return value;
}

struct FileIoTest : AppFixture {
    QTemporaryDir folder;

    QString path(const QString& name) const { return folder.filePath(name); }
};

// Every mode, with values that are not round in decimal, survives a save and an open into
// a fresh window: same state, same plot, same text, reached through the normal redraws.
class ScenarioRoundTrip : public FileIoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScenarioRoundTrip, GivesTheSameWindow)
{
    const QString mode = QString::fromUtf8(GetParam());
    choose_mode(mode);
    // Two pins, each with every parameter at another value, then the sliders moved on.
    for (const double fraction : {0.9, 0.6, 1.0 / 3.0}) {
        for (const auto& [key, slider] : app->slider_registry()) {
            app->set_slider_value(key, slider->minimum_value() + (slider->maximum_value() - slider->minimum_value()) * fraction);
        }
        if (fraction > 0.5) app->pin_current_curve();
    }
    app->set_characteristics_shown(true);
    ASSERT_EQ(app->pinned_curves().size(), 2u);
    ASSERT_EQ(save_scenario_file(*app, path("s.json")), std::nullopt);

    // The redraws a user's mode change causes, seen on a window of its own.
    QMainWindow user_root;
    UniversalSystemApp user(&user_root);
    const int before_choice = user.redraw_count();
    emit user.mode_selector()->activated(user.mode_selector()->findText(mode));
    const int mode_change_redraws = user.redraw_count() - before_choice;

    QMainWindow other_root;
    UniversalSystemApp other(&other_root);
    const int redraws = other.redraw_count();
    ASSERT_EQ(open_scenario_file(other, path("s.json")), std::nullopt);
    EXPECT_EQ(current_scenario(other), current_scenario(*app));
    EXPECT_EQ(other.last_scene(), app->last_scene());
    EXPECT_EQ(other.info_text(), app->info_text());
    // A mode change and one redraw per slider, as a user would cause them, then one per
    // pin and one for the characteristics.
    EXPECT_EQ(other.redraw_count() - redraws, mode_change_redraws + int(app->slider_registry().size()) + 3);
    EXPECT_EQ(other.pinned_curves().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(other.pinned_curves()[i].label, app->pinned_curves()[i].label);
        EXPECT_TRUE((other.pinned_curves()[i].y == app->pinned_curves()[i].y).all());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ScenarioRoundTrip,
                         ::testing::Values("Zero Order", "First Order", "Second Order", "Resonance (Freq Response)"));

// Missing values take the mode's initial values; missing pins and characteristics mean none
// and off, even where the window had them; a pin's missing parameters are the scenario's.
TEST_F(FileIoTest, MissingKeysTakeInitialValuesNoPinsAndNoCharacteristics)
{
    choose_mode(second_order);
    app->set_slider_value("K", 3.0);
    app->pin_current_curve();
    app->set_characteristics_shown(true);
    write_file(path("s.json"), R"({"format": "quorvane-scenario", "version": 1, "mode": "Second Order",
                                   "values": {"zeta": 0.25}})");
    ASSERT_EQ(open_scenario_file(*app, path("s.json")), std::nullopt);
    Scenario expected = initial_scenario(*exact_mode(second_order));
    expected.values["zeta"] = 0.25;
    EXPECT_EQ(current_scenario(*app), expected);
    EXPECT_FALSE(app->characteristics_label()->isVisibleTo(&root));

    write_file(path("p.json"), R"({"format": "quorvane-scenario", "version": 1, "mode": "Second Order",
                                   "values": {"wn": 4}, "pins": [{"zeta": 0.7}]})");
    ASSERT_EQ(open_scenario_file(*app, path("p.json")), std::nullopt);
    ASSERT_EQ(app->pinned_curves().size(), 1u);
    EXPECT_EQ(app->pinned_curves()[0].parameters, (SliderValues{{"K", 1.0}, {"wn", 4.0}, {"zeta", 0.7}}));
}

struct BadScenario {
    const char* name;
    QByteArray bytes;
    const char* message;  // after "FILE: "
};

void PrintTo(const BadScenario& row, std::ostream* out)
{
    *out << row.name;
}

QByteArray with(const char* rest)
{
    return QByteArray(R"({"format": "quorvane-scenario", "version": 1, )") + rest + '}';
}

class MalformedScenario : public FileIoTest, public ::testing::WithParamInterface<BadScenario> {};

// A window in a state of its own, so that "unchanged" cannot be mistaken for "reset".
TEST_P(MalformedScenario, IsRefusedWithItsMessageAndChangesNothing)
{
    choose_mode(second_order);
    app->set_slider_value("zeta", 0.7);
    app->pin_current_curve();
    app->set_slider_value("zeta", 0.3);
    app->set_characteristics_shown(true);
    const PlotScene scene = app->last_scene();
    const QString info = app->info_text();
    const Scenario state = current_scenario(*app);
    const int redraws = app->redraw_count();

    write_file(path("bad.json"), GetParam().bytes);
    const std::optional<QString> error = open_scenario_file(*app, path("bad.json"));

    EXPECT_EQ(text(error), "bad.json: " + std::string(GetParam().message));
    EXPECT_EQ(current_scenario(*app), state);
    EXPECT_EQ(app->last_scene(), scene);
    EXPECT_EQ(app->info_text(), info);
    EXPECT_EQ(app->redraw_count(), redraws);
}

const BadScenario bad_scenarios[] = {
    {"not_json", "{\"format\": \"quorvane-scenario\",\n  \"version\": 1\n  \"mode\": \"Zero Order\"}",
     "not valid JSON at line 3, column 3: unterminated object"},
    {"not_an_object", "[1, 2]", "a scenario must be a JSON object"},
    {"wrong_format", R"({"format": "other", "version": 1, "mode": "Zero Order"})",
     "\"format\" must be \"quorvane-scenario\""},
    {"no_format", R"({"version": 1, "mode": "Zero Order"})", "\"format\" must be \"quorvane-scenario\""},
    {"version_2", R"({"format": "quorvane-scenario", "version": 2, "mode": "Zero Order"})", "\"version\" must be 1"},
    {"unknown_mode", with(R"("mode": "Third Order")"),
     "unknown mode \"Third Order\"; allowed: \"Zero Order\", \"First Order\", \"Second Order\", "
     "\"Resonance (Freq Response)\""},
    {"unknown_top_key", with(R"("mode": "Zero Order", "colour": "red")"),
     "unknown key \"colour\"; allowed: format, version, mode, values, pins, characteristics, pole_map, phase, envelope"},
    {"unknown_value_key", with(R"("mode": "Second Order", "values": {"gain": 1})"),
     "values: unknown key \"gain\"; allowed: t_max, y_max, K, wn, zeta"},
    {"key_of_another_mode", with(R"("mode": "Second Order", "values": {"tau": 1})"),
     "values: \"tau\" is not a slider of Second Order; allowed: t_max, y_max, K, wn, zeta"},
    {"value_not_a_number", with(R"("mode": "Second Order", "values": {"K": "2"})"),
     "values: K must be a finite number"},
    {"value_null", with(R"("mode": "Second Order", "values": {"K": null})"), "values: K must be a finite number"},
    {"value_above_range", with(R"("mode": "Second Order", "values": {"zeta": 2.5})"),
     "values: zeta = 2.5 is outside its slider's range 0 to 2"},
    {"axis_below_range", with(R"x("mode": "Resonance (Freq Response)", "values": {"t_max": 1.4})x"),
     "values: t_max = 1.4 is outside its slider's range 1.5 to 5"},
    {"seven_pins", with(R"("mode": "Zero Order", "pins": [{}, {}, {}, {}, {}, {}, {}])"),
     "7 pins; at most 6 are allowed"},
    {"pin_with_axis_key", with(R"("mode": "Second Order", "pins": [{"zeta": 0.2}, {"t_max": 5}])"),
     "pin 2: \"t_max\" is not a parameter of Second Order; allowed: K, wn, zeta"},
    {"pin_out_of_range", with(R"("mode": "Zero Order", "pins": [{"K": 11}])"),
     "pin 1: K = 11 is outside its slider's range 0.1 to 10"},
    {"characteristics_not_bool", with(R"("mode": "Zero Order", "characteristics": 1)"),
     "\"characteristics\" must be true or false"},
    // Found by the scenario fuzzer: a key's control character reached the message raw.
    {"control_characters_in_key", with("\"mode\": \"Zero Order\", \"c\x14" "ar\x1b[2J\\n\": false"),
     "unknown key \"c\\u0014ar\\u001B[2J\\n\"; allowed: format, version, mode, values, pins, characteristics, pole_map, phase, envelope"},
    // JSON's own reader keeps the last of repeated keys; a scenario must not depend on that.
    {"repeated_key", with(R"("mode": "Second Order", "values": {"zeta": 0.2, "zeta": 0.9})"),
     "key \"zeta\" repeated at line 1, column 95; each key may appear once in an object"},
    {"repeated_top_key", with(R"("mode": "Second Order", "mode": "Zero Order")"),
     "key \"mode\" repeated at line 1, column 71; each key may appear once in an object"},
    {"empty_file", "", "the file is empty; a scenario is one JSON object in UTF-8"},
    {"utf16_big_endian", QByteArray("\xFE\xFF\0{\0\"", 6), "the file is UTF-16 text; save it as UTF-8"},
    {"utf16_without_mark", QByteArray("{\0\"\0", 4), "the file is UTF-16 text; save it as UTF-8"},
    {"number_too_large", with(R"("mode": "Zero Order", "values": {"K": -1e400})"),
     "the number -1e400 at line 1, column 85 is out of range; numbers must be finite"},
    // Qt's reader takes these; RFC 8259, the schema and other tools do not.
    {"number_with_bare_point", with(R"("mode": "Second Order", "values": {"zeta": 1.})"),
     "not valid JSON at line 1, column 90: 1. is not a JSON number; write a digit after the point, as in 1.0, or no point"},
    {"number_with_leading_point", with(R"("mode": "Second Order", "values": {"zeta": .5})"),
     "not valid JSON at line 1, column 90: .5 is not a JSON number; write a digit before the point, as in 0.5"},
    {"unknown_escape", with(R"("mode": "Second \Order")"),
     "not valid JSON at line 1, column 63: the escape \\O is not allowed; allowed in a string: \\\" \\\\ \\/ \\b \\f \\n "
     "\\r \\t and \\u with four hex digits"},
    {"raw_tab_in_string", with("\"mode\": \"Second\tOrder\""),
     "not valid JSON at line 1, column 62: a raw tab inside a string; write it as \\t"},
    {"raw_control_character_in_string", with("\"mode\": \"Second Order\x7f\x01\""),
     "not valid JSON at line 1, column 69: a raw control character U+0001 inside a string; write it as \\u0001"},
    // Where Qt's own words mislead ("unterminated object", "illegal value"), the slip is named.
    {"number_with_leading_zero", with(R"("mode": "Second Order", "values": {"zeta": 01})"),
     "not valid JSON at line 1, column 90: 01 is not a JSON number; write it without leading zeros, as in 7 or 0.7"},
    {"hexadecimal_number", with(R"("mode": "Second Order", "values": {"zeta": 0x1})"),
     "not valid JSON at line 1, column 90: 0x1 is not a JSON number; numbers are decimal, as in 12, -0.5 or 1e-3"},
    {"single_quoted_key", "{'format': 'quorvane-scenario'}",
     "not valid JSON at line 1, column 2: a single quote; JSON keys and text go in double quotes, as in \"mode\""},
    {"no_final_brace", "{\"format\": \"quorvane-scenario\", \"version\": 1,\n \"mode\": \"Zero Order\"\n",
     "not valid JSON at line 3, column 1: the file ends before the object opened at line 1, column 1 is closed; end "
     "it with }"},
    {"top_level_number", "5", "a scenario must be a JSON object"},
    {"top_level_null", " null\n", "a scenario must be a JSON object"},
    {"top_level_string", "\"x\"", "a scenario must be a JSON object"},
    // Valid JSON, but past the size limit: refused before it is parsed.
    {"larger_than_1_MiB", with(R"("mode": "Zero Order")") + QByteArray(1024 * 1024, ' '),
     "larger than 1 MiB; a scenario may be 1 MiB at most"},
};

INSTANTIATE_TEST_SUITE_P(Table, MalformedScenario, ::testing::ValuesIn(bad_scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileIoTest, UnreadableScenarioNamesTheFileAndChangesNothing)
{
    const Scenario state = current_scenario(*app);
    EXPECT_EQ(text(open_scenario_file(*app, path("missing.json"))),
              "missing.json: cannot read it: No such file or directory");
    EXPECT_EQ(text(open_scenario_file(*app, folder.path())),
              QFileInfo(folder.path()).fileName().toStdString() + ": cannot read it: it is a folder");
    EXPECT_EQ(current_scenario(*app), state);
}

// The CSV holds exactly the plotted doubles: the text of every number parses back to them.
TEST_F(FileIoTest, ExportedDataReadsBackToThePlottedDoubles)
{
    for (const QString& mode : {second_order, resonance}) {
        choose_mode(mode);
        app->set_slider_value("zeta", 0.1 + 1.0 / 7.0);
        ASSERT_EQ(export_data_file(*app, path("d.csv")), std::nullopt);
        const QList<QByteArray> lines = file_bytes(path("d.csv")).split('\n');
        const bool frequency = mode == resonance;
        const QByteArray zeta_line = "# zeta=" + QByteArray::number(0.1 + 1.0 / 7.0, 'g', 17);
        EXPECT_THAT(lines.mid(0, 8),
                    ::testing::ElementsAre("# Quorvane 1.0.0", "# mode=" + mode.toUtf8(),
                                           frequency ? "# t_max=2.5" : "# t_max=10",
                                           frequency ? "# y_max=5" : "# y_max=2.5", "# K=1",
                                           frequency ? zeta_line : QByteArray("# wn=3"),
                                           frequency ? "ratio,magnification" : zeta_line,
                                           frequency ? lines[7] : QByteArray("t_s,output")));
        const qsizetype header = frequency ? 6 : 7;
        const CurveSamples& curve = app->last_curve();
        ASSERT_EQ(lines.size(), header + 1 + curve.x.size() + 1);  // and the empty piece after the last '\n'
        EXPECT_EQ(lines.constLast(), QByteArray());
        for (Eigen::Index i = 0; i < curve.x.size(); ++i) {
            const QList<QByteArray> cells = lines[header + 1 + i].split(',');
            ASSERT_EQ(cells.size(), 2);
            ASSERT_EQ(parsed_double(cells[0]), curve.x[i]) << i;
            ASSERT_EQ(parsed_double(cells[1]), curve.y[i]) << i;
        }
    }
}

// Each pin adds a column (pin1_output, …) holding its curve on the same samples; a comment
// line gives its exact parameters and its legend label.
TEST_F(FileIoTest, ExportedDataHasAColumnPerPin)
{
    choose_mode(first_order);
    app->set_slider_value("tau", 0.5);
    app->pin_current_curve();
    app->set_slider_value("tau", 2.0);
    app->pin_current_curve();
    app->set_slider_value("tau", 1.0);
    ASSERT_EQ(export_data_file(*app, path("d.csv")), std::nullopt);
    const QList<QByteArray> lines = file_bytes(path("d.csv")).split('\n');
    EXPECT_EQ(lines[6], "# pin 1: K=1,tau=0.5,label=\"" + app->pinned_curves()[0].label.toUtf8() + '"');
    EXPECT_EQ(lines[7], "# pin 2: K=1,tau=2,label=\"" + app->pinned_curves()[1].label.toUtf8() + '"');
    EXPECT_EQ(lines[8], "t_s,output,pin1_output,pin2_output");
    for (const Eigen::Index i : {Eigen::Index(0), Eigen::Index(1234), Eigen::Index(9999)}) {
        const QList<QByteArray> cells = lines[9 + i].split(',');
        ASSERT_EQ(cells.size(), 4);
        EXPECT_EQ(parsed_double(cells[2]), app->pinned_curves()[0].y[i]);
        EXPECT_EQ(parsed_double(cells[3]), app->pinned_curves()[1].y[i]);
    }
}

TEST(CsvExport, QuotesColumnLabelsAndDoublesTheirQuotes)
{
    CurveSamples curve{Eigen::ArrayXd::LinSpaced(2, 0.0, 0.1), Eigen::ArrayXd::Constant(2, 1.0 / 3.0)};
    const QByteArray csv =
        csv_bytes(first_order, {{"K", 1.0}}, curve, {{QStringLiteral("τ \"slow\", 2"), Eigen::ArrayXd::Constant(2, 1e-300)}});
    EXPECT_THAT(csv.split('\n').mid(2), ::testing::ElementsAre("# K=1", "# pin 1: label=\"τ \"\"slow\"\", 2\"",
                                                               "t_s,output,pin1_output",
                                                               "0,0.3333333333333333,1e-300",
                                                               "0.1,0.3333333333333333,1e-300", ""));
}

struct FigureCase {
    const char* file;
    QByteArray signature;  // what the file starts with, after any XML prolog
};

class SavedFigure : public FileIoTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(SavedFigure, StartsWithItsSignature)
{
    choose_mode(second_order);
    ASSERT_EQ(save_plot_file(*app, path(GetParam().file), 2.0), std::nullopt);
    QByteArray bytes = file_bytes(path(GetParam().file));
    if (bytes.startsWith("<?xml")) {
        bytes = bytes.mid(bytes.indexOf("?>") + 2).trimmed();
    }
    EXPECT_TRUE(bytes.startsWith(GetParam().signature)) << bytes.left(40).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, SavedFigure,
                         ::testing::Values(FigureCase{"p.png", "\x89PNG\r\n\x1a\n"}, FigureCase{"p.svg", "<svg"},
                                           FigureCase{"p.PDF", "%PDF"}));

TEST_F(FileIoTest, PngIsThePlotsSizeTimesTheScale)
{
    ASSERT_EQ(save_plot_file(*app, path("p.png"), 3.0), std::nullopt);
    const QImage image(path("p.png"));
    EXPECT_EQ(image.size(), app->plot_canvas()->size() * 3);
}

// Vectors stay vectors and texts stay text: no picture is embedded, every title and label
// is a text element.
TEST_F(FileIoTest, SvgKeepsTextsAsTextAndCurvesAsPaths)
{
    choose_mode(second_order);
    ASSERT_EQ(save_plot_file(*app, path("p.svg"), 1.0), std::nullopt);
    const QString svg = QString::fromUtf8(file_bytes(path("p.svg")));
    EXPECT_FALSE(svg.contains(QStringLiteral("<image")));
    for (const QString& text : {QStringLiteral("UNDERDAMPED (Oscillates)"), QStringLiteral("Output y(t)"),
                                QStringLiteral("Time (s)")}) {
        EXPECT_TRUE(svg.contains(QStringLiteral(">") + text + QStringLiteral("</text>"))) << text.toStdString();
    }
    EXPECT_TRUE(svg.contains(QStringLiteral("<path")));
}

// A figure shows what the plot shows, a shown cursor included; in SVG its readout stays text
// and its ring a path.
TEST_F(FileIoTest, FiguresIncludeAShownCursor)
{
    choose_mode(second_order);
    PlotCanvas& canvas = *app->plot_canvas();
    const QImage without = plot_image(canvas, 1.0);
    canvas.show_cursor_at(5.0);
    ASSERT_TRUE(canvas.cursor_shown());
    EXPECT_NE(plot_image(canvas, 1.0), without);
    ASSERT_EQ(save_plot_file(*app, path("c.svg"), 1.0), std::nullopt);
    const QString svg = QString::fromUtf8(file_bytes(path("c.svg")));
    EXPECT_TRUE(svg.contains(QRegularExpression(QStringLiteral(">t = \\d\\.\\d{3} s</text>"))));
    EXPECT_FALSE(svg.contains(QStringLiteral("<image")));
}

TEST_F(FileIoTest, FailedWritesNameThePathAndTheReason)
{
    const QString nowhere = path("no/such/folder/p.png");
    EXPECT_EQ(text(save_plot_file(*app, nowhere, 1.0)),
              text(QStringLiteral("cannot write %1: the folder does not exist").arg(nowhere)));
    EXPECT_EQ(text(save_plot_file(*app, path("p.gif"), 1.0)),
              text(QStringLiteral("cannot write %1: unsupported file type; allowed: .png, .svg, .pdf, .jpg, .jpeg")
                       .arg(path("p.gif"))));
    EXPECT_EQ(text(export_data_file(*app, folder.path())),
              text(QStringLiteral("cannot write %1: it is a folder").arg(folder.path())));
    EXPECT_FALSE(QFile::exists(path("p.gif")));
}

// A SOURCE_DATE_EPOCH no PDF date holds refuses the PDF, leaving an old one as it was, rather
// than dating it now; a PNG has no date and is written.
TEST_F(FileIoTest, APdfIsRefusedWhenSourceDateEpochCannotDateIt)
{
    const QByteArray before = qgetenv("SOURCE_DATE_EPOCH");
    qputenv("SOURCE_DATE_EPOCH", "1e9");
    write_file(path("p.pdf"), "old figure");
    const std::optional<QString> pdf = save_plot_file(*app, path("p.pdf"), 1.0);
    const std::optional<QString> png = save_plot_file(*app, path("p.png"), 1.0);
    before.isNull() ? qunsetenv("SOURCE_DATE_EPOCH") : qputenv("SOURCE_DATE_EPOCH", before);
    EXPECT_EQ(text(pdf), text(QStringLiteral("cannot write %1: SOURCE_DATE_EPOCH \"1e9\" cannot date a PDF; give a "
                                             "whole number of seconds since 1970 from 0 to 253402300799 (the end of "
                                             "9999), or unset it")
                                  .arg(path("p.pdf"))));
    EXPECT_EQ(file_bytes(path("p.pdf")), "old figure");
    EXPECT_EQ(text(png), text(std::nullopt));
}

#ifdef Q_OS_UNIX
// The window never waits on a FIFO: one to read from is refused, one that no program reads is
// refused at once, one with a reader gets the data and stays a FIFO.
TEST_F(FileIoTest, TheWindowNeverWaitsOnAFifo)
{
    const QString pipe = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const Scenario state = current_scenario(*app);
    EXPECT_EQ(text(open_scenario_file(*app, pipe)), "pipe: not a regular file; the window opens scenario files only");
    EXPECT_EQ(current_scenario(*app), state);

    const std::string unread = text(QStringLiteral("cannot write %1: no program is reading from it").arg(pipe));
    EXPECT_EQ(text(save_scenario_file(*app, pipe)), unread);
    EXPECT_EQ(text(export_data_file(*app, pipe)), unread);
    const QString figure_pipe = path("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(figure_pipe).constData(), 0600), 0);
    EXPECT_EQ(text(save_plot_file(*app, figure_pipe, 1.0)),
              text(QStringLiteral("cannot write %1: no program is reading from it").arg(figure_pipe)));

    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(text(save_scenario_file(*app, pipe)), text(std::nullopt));
    QByteArray received(4096, '\0');
    received.truncate(std::max<ssize_t>(0, ::read(reader, received.data(), received.size())));
    ::close(reader);
    EXPECT_EQ(received, scenario_json(app->scenario()));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
#endif

// A file where the path needs a folder is named as such, not as a folder that is missing.
TEST_F(FileIoTest, AFileInPlaceOfTheFolderIsNamed)
{
    QFile plain(path("notes"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString inside = path("notes/p.csv");
    EXPECT_EQ(text(export_data_file(*app, inside)), text(QStringLiteral("cannot write %1: notes is not a folder").arg(inside)));
}

TEST_F(FileIoTest, FileMenuHasItsActionsInOrderWithShortcuts)
{
    install_file_actions(*app);
    QStringList entries;
    for (const QAction* action : app->file_menu()->actions()) {
        entries << (action->isSeparator() ? QStringLiteral("---")
                                          : action->text() + u' ' + action->shortcut().toString());
    }
    EXPECT_EQ(entries, QStringList({"&Open Scenario… Ctrl+O", "&Save Scenario… Ctrl+S",
                                    "Save &Plot As… Ctrl+Shift+S", "&Copy Plot Ctrl+C", "&Export Data… Ctrl+E",
                                    "---", "&Quit Ctrl+Q"}));
}

// Save Scenario gives a name typed without an extension .json, so that Open's filter shows the
// file; a name with an extension is saved as typed, never given a second one.
TEST_F(FileIoTest, SaveScenarioGivesANameWithoutAnExtensionJson)
{
    install_file_actions(*app);
    auto* save = root.findChild<QAction*>(QStringLiteral("save_scenario"));
    ASSERT_NE(save, nullptr);
    const std::pair<const char*, const char*> names[] = {
        {"noext", "noext.json"}, {"lesson.txt", "lesson.txt"}, {"v2.json", "v2.json"}, {"ζ lesson", "ζ lesson.json"}};
    QStringList expected;
    for (const auto& [typed, saved] : names) {
        QTimer::singleShot(0, &root, [this, name = QString::fromUtf8(typed)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->selectFile(path(name));
                static_cast<QDialog*>(dialog)->accept();  // as the Save button does
            } else if (modal != nullptr) {
                modal->close();
            }
        });
        save->trigger();
        expected << QString::fromUtf8(saved);
        EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files), ::testing::UnorderedElementsAreArray(expected))
            << typed;
    }
    EXPECT_EQ(read_scenario(path("noext.json")).scenario, current_scenario(*app));
}

// Export Data too: a name typed without an extension gets .csv.
TEST_F(FileIoTest, ExportDataGivesANameWithoutAnExtensionCsv)
{
    install_file_actions(*app);
    auto* export_data = root.findChild<QAction*>(QStringLiteral("export_data"));
    ASSERT_NE(export_data, nullptr);
    QTimer::singleShot(0, &root, [this] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(path(QStringLiteral("samples")));
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    export_data->trigger();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("samples.csv")});
}

// A file named as another kind the program writes is refused, not written over: a scenario
// saved as fig.png would take the figure's place. Another extension is the user's to choose.
TEST_F(FileIoTest, WindowSavesRefuseAnotherKindsExtension)
{
    const QByteArray figure = "\x89PNG\r\n\x1a\n figure";
    QFile file(path(QStringLiteral("fig.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(figure);
    file.close();
    struct Case {
        const char* name;
        bool written;
    };
    for (const Case c : {Case{"fig.png", false}, Case{"data.csv", false}, Case{"lesson.JSON", true},
                         Case{"lesson.txt", true}}) {
        const std::optional<QString> error = save_scenario_file(*app, path(QString::fromLatin1(c.name)));
        EXPECT_EQ(!error, c.written) << c.name;
        if (error) {
            EXPECT_TRUE(error->contains(QStringLiteral("but Save Scenario writes JSON"))) << error->toStdString();
        }
    }
    EXPECT_TRUE(export_data_file(*app, path(QStringLiteral("slide.svg"))).has_value());
    EXPECT_FALSE(export_data_file(*app, path(QStringLiteral("samples.csv"))).has_value());
    QFile kept(path(QStringLiteral("fig.png")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), figure);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data.csv"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("slide.svg"))));
    const SweepRange range{QStringLiteral("K"), 0.5, 2.0};
    EXPECT_TRUE(export_sweep_gif(*app, path(QStringLiteral("anim.pdf")), range, 2, ReaderWait::refuse).has_value());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("anim.pdf"))));
}

TEST_F(FileIoTest, CopyPlotPutsTwiceThePlotsPixelsOnTheClipboard)
{
    install_file_actions(*app);
    QGuiApplication::clipboard()->clear();
    for (QAction* action : app->file_menu()->actions()) {
        if (action->text() == u"&Copy Plot") action->trigger();
    }
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), app->plot_canvas()->size() * 2);
}

// The dialog offers 2x by default, for PNG only; the type follows the extension both ways,
// and a name without one of the three gets the chosen type's.
TEST(SavePlotDialogTest, TypeFollowsTheExtensionAndScaleIsForPngOnly)
{
    SavePlotDialog dialog(QStringLiteral("/tmp/figure.svg"), nullptr);
    auto* type = dialog.findChild<QComboBox*>();
    auto* scale = dialog.findChild<QSpinBox*>();
    auto* name = dialog.findChild<QLineEdit*>();
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_FALSE(scale->isEnabled());
    EXPECT_EQ(dialog.png_scale(), 2);

    type->setCurrentIndex(0);
    EXPECT_EQ(dialog.path(), QStringLiteral("/tmp/figure.png"));
    EXPECT_TRUE(scale->isEnabled());

    name->clear();
    QTest::keyClicks(name, QStringLiteral("/tmp/slide.pdf"));
    EXPECT_EQ(type->currentIndex(), 2);
    name->setText(QStringLiteral("/tmp/handout"));
    EXPECT_EQ(dialog.path(), QStringLiteral("/tmp/handout.pdf"));
}

// Files take the command line's short mode names and read as their full names.
TEST(ScenarioFile, ShortModeNamesAreTheModes)
{
    const std::pair<const char*, QString> names[] = {
        {"zero", zero_order}, {"first", first_order}, {"second", second_order}, {"resonance", resonance}};
    for (const auto& [short_name, full_name] : names) {
        const ScenarioParse parsed = parse_scenario(
            R"({"format": "quorvane-scenario", "version": 1, "mode": ")" + QByteArray(short_name) + "\"}",
            QStringLiteral("s.json"));
        ASSERT_TRUE(parsed.scenario) << parsed.error.toStdString();
        EXPECT_EQ(parsed.scenario->mode, full_name);
    }
    EXPECT_FALSE(parse_scenario(R"({"format": "quorvane-scenario", "version": 1, "mode": "Second"})", "s.json").scenario);
}

// A message box's sentence: the file name as spelt when it leads, prose capitalised.
TEST(MessageSentence, CapitalisesProseButNotFileNames)
{
    const std::array<std::array<const char*, 3>, 4> cases{{
        {"broken1.json: unknown mode \"x\"", "/home/a/broken1.json", "broken1.json: unknown mode \"x\"."},
        {"cannot write /tmp/p.png: disk full", "/tmp/p.png", "Cannot write /tmp/p.png: disk full."},
        {"cannot open b.json: No such file or directory", "/x/b.json", "Cannot open b.json: No such file or directory."},
        {"élan.json: the file is empty", "/x/élan.json", "élan.json: the file is empty."},
    }};
    for (const auto& [error, path, sentence] : cases) {
        EXPECT_EQ(message_sentence(QString::fromUtf8(error), QString::fromUtf8(path)), QString::fromUtf8(sentence));
    }
}

// The Open dialog starts at the file last used where it is still there, else in its folder:
// never with a name to open that names no file.
TEST(OpenDialogStart, OffersOnlyAFileThatExists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("lesson.json"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(open_dialog_start(saved), saved);
    EXPECT_EQ(open_dialog_start(dir.filePath(QStringLiteral("scenario.json"))), QDir(dir.path()).absolutePath());
    EXPECT_EQ(open_dialog_start(dir.filePath(QStringLiteral("gone/scenario.json"))), QDir::homePath());
    // A folder under the remembered name is not a file to open.
    EXPECT_EQ(open_dialog_start(dir.path()), QFileInfo(dir.path()).absolutePath());
}

// JPEG is a type of its own (.jpg or .jpeg), with a scale; another extension is refused
// rather than given a second one.
// What a file says reaches a message as the reader can see it: controls, direction overrides
// and separators are written out, every other character is kept.
TEST(EscapeControls, WritesOutWhatWouldHideOrReorderText)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a\nb\tc\rd"), QStringLiteral("a\\nb\\tc\\rd")},
        {QStringLiteral("x\u001b[2J\u007f"), QStringLiteral("x\\u001B[2J\\u007F")},
        {QStringLiteral("\u202eevil\u2028x\u2029"), QStringLiteral("\\u202Eevil\\u2028x\\u2029")},
        {QStringLiteral("a\u200db\u2066c"), QStringLiteral("a\\u200Db\\u2066c")},
        {QStringLiteral("ζ = 0.40 → ωn «Peak» 😀"), QStringLiteral("ζ = 0.40 → ωn «Peak» 😀")},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(escape_controls(text), escaped);
    }
}

TEST(SavePlotDialogTest, JpegAndUnknownExtensions)
{
    SavePlotDialog dialog(QStringLiteral("/tmp/photo.jpg"), nullptr);
    auto* type = dialog.findChild<QComboBox*>();
    auto* scale = dialog.findChild<QSpinBox*>();
    auto* name = dialog.findChild<QLineEdit*>();
    EXPECT_EQ(type->currentText(), QStringLiteral("JPEG image (*.jpg *.jpeg)"));
    EXPECT_TRUE(scale->isEnabled());
    EXPECT_EQ(dialog.path(), QStringLiteral("/tmp/photo.jpg"));
    EXPECT_EQ(dialog.path_problem(), std::nullopt);

    name->clear();
    QTest::keyClicks(name, QStringLiteral("/tmp/photo.JPEG"));
    EXPECT_EQ(type->currentIndex(), 3);
    EXPECT_EQ(dialog.path(), QStringLiteral("/tmp/photo.JPEG"));

    name->setText(QStringLiteral("/tmp/photo.gif"));
    EXPECT_EQ(dialog.path(), QStringLiteral("/tmp/photo.gif"));
    EXPECT_EQ(dialog.path_problem(),
              QStringLiteral("photo.gif: unknown file type \".gif\"; allowed: .png, .svg, .pdf, .jpg, .jpeg"));
}

TEST_F(FileIoTest, JpegFigureIsAJpegAtItsScale)
{
    ASSERT_EQ(save_plot_file(*app, path("p.jpeg"), 2.0), std::nullopt);
    const QImage image(path("p.jpeg"), "JPEG");
    EXPECT_EQ(image.size(), app->plot_canvas()->size() * 2);
}

}  // namespace
}  // namespace quorvane::testing
