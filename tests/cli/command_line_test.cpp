// SPDX-License-Identifier: GPL-3.0-or-later
// The built `quorvane` run as a user or a script runs it: exit status, standard error and
// what it leaves on disk.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <csignal>
#include <sys/resource.h>

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

struct CommandLineTest : ::testing::Test {
    QTemporaryDir folder;

    QString path(const QString& name) const { return folder.filePath(name); }

    /// Runs quorvane in the scratch folder; `limit_file_size` makes every write past 1 KiB fail.
    Outcome run(const QStringList& arguments, bool limit_file_size = false) const
    {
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
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{1024, 1024};
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        process.start(QStringLiteral(QUORVANE_EXECUTABLE), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(u' ').toStdString();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

struct BadLine {
    const char* name;
    QStringList arguments;
    const char* message;  // the whole stderr line, after "quorvane: "
};

void PrintTo(const BadLine& row, std::ostream* out)
{
    *out << row.name;
}

class BadCommandLine : public CommandLineTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadCommandLine, ExitsWithStatus2AndOneLineAndWritesNothing)
{
    write(QStringLiteral("bad.json"), R"({"format": "quorvane-scenario", "version": 1, "mode": "Fourth Order"})");
    const Outcome result = run(GetParam().arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.toStdString(), "quorvane: " + std::string(GetParam().message) + "\n");
    EXPECT_EQ(result.out, QString());
    EXPECT_EQ(files(), QStringList{"bad.json"});
}

const QString modes = QStringLiteral(
    "allowed: zero, first, second, resonance, \"Zero Order\", \"First Order\", \"Second Order\", "
    "\"Resonance (Freq Response)\"");

const BadLine bad_lines[] = {
    {"unknown_option", {"--colour", "red", "--render", "p.png"},
     "unknown option \"--colour\"; allowed: --open, --mode, --set, --pin, --characteristics, --render, --size, "
     "--scale, --export-csv, --metrics, --help, --version"},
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
    {"pin_axis_key", {"--mode", "second", "--pin", "zeta=0.2,t_max=3", "--render", "p.png"},
     "--pin: \"t_max\" is not a parameter of Second Order; allowed: K, wn, zeta"},
    {"seven_pins", {"--pin", "K=1", "--pin", "K=2", "--pin", "K=3", "--pin", "K=4", "--pin", "K=5", "--pin", "K=4.5",
                    "--pin", "K=3.5", "--metrics"},
     "--pin: at most 6 pins are allowed"},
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
    {"scale_for_svg", {"--render", "p.svg", "--scale", "2"}, "--scale applies to PNG only; drop it or render a .png"},
    {"unsupported_extension", {"--render", "p.jpg"},
     "--render \"p.jpg\": unsupported extension; allowed: .png, .svg, .pdf"},
    {"two_actions", {"--render", "p.png", "--metrics"},
     "give one of --render, --export-csv and --metrics, not several"},
    {"invalid_scenario", {"--open", "bad.json", "--render", "p.png"},
     "invalid scenario bad.json: unknown mode \"Fourth Order\"; allowed: \"Zero Order\", \"First Order\", "
     "\"Second Order\", \"Resonance (Freq Response)\""},
    // The window never appears for a scenario it cannot use.
    {"invalid_scenario_for_window", {"bad.json"},
     "invalid scenario bad.json: unknown mode \"Fourth Order\"; allowed: \"Zero Order\", \"First Order\", "
     "\"Second Order\", \"Resonance (Freq Response)\""},
    {"missing_scenario", {"missing.json"}, "invalid scenario missing.json: cannot read it: No such file or directory"},
    {"scenario_and_mode", {"--open", "bad.json", "--mode", "zero", "--metrics"},
     "give either a scenario or --mode, not both"},
    {"set_without_mode", {"--set", "K=2", "--metrics"}, "--set goes with --mode M; a scenario holds its own values"},
    {"size_without_render", {"--metrics", "--size", "400x300"}, "--size and --scale go with --render only"},
    {"mode_twice", {"--mode", "zero", "--mode", "first", "--metrics"}, "--mode is given 2 times; it is allowed once"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadCommandLine, ::testing::ValuesIn(bad_lines),
                         [](const auto& info) { return std::string(info.param.name); });

// Each renders without a display, prints nothing and writes a file of its type.
TEST_F(CommandLineTest, RendersEachFormatHeadless)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"p.png", "\x89PNG\r\n\x1a\n"}, {"p.svg", "<svg"}, {"p.pdf", "%PDF"}};
    for (const auto& [name, signature] : cases) {
        const Outcome result = run({"--mode", "second", "--set", "zeta=0.2", "--characteristics", "--render", name});
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_EQ(result.err + result.out, QString());
        QByteArray bytes = read(QString::fromLatin1(name));
        if (bytes.startsWith("<?xml")) {
            bytes = bytes.mid(bytes.indexOf("?>") + 2).trimmed();
        }
        EXPECT_TRUE(bytes.startsWith(signature)) << name;
    }
}

TEST_F(CommandLineTest, PngSizeAndScaleMultiply)
{
    ASSERT_EQ(run({"--mode", "resonance", "--render", "p.png", "--size", "640x480", "--scale", "1.5"}).status, 0);
    const QByteArray png = read(QStringLiteral("p.png"));
    // The IHDR chunk: width and height as big-endian 32-bit numbers at bytes 16 and 20.
    ASSERT_GE(png.size(), 24);
    const auto be32 = [&png](int at) {
        return (uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8) | uchar(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 960u);
    EXPECT_EQ(be32(20), 720u);
}

TEST_F(CommandLineTest, WriteFailureExitsWith1AndLeavesTheOldFileIntact)
{
    write(QStringLiteral("p.png"), "old picture");
    write(QStringLiteral("d.csv"), "old data");
    for (const QStringList& arguments : {QStringList{"--render", "p.png"}, QStringList{"--export-csv", "d.csv"}}) {
        const Outcome result = run(arguments, true);
        EXPECT_EQ(result.status, 1) << arguments.join(u' ').toStdString();
        EXPECT_THAT(result.err.toStdString(),
                    ::testing::MatchesRegex("quorvane: cannot write " + arguments[1].toStdString() + ": .+\n"));
    }
    EXPECT_EQ(read(QStringLiteral("p.png")), "old picture");
    EXPECT_EQ(read(QStringLiteral("d.csv")), "old data");
    EXPECT_THAT(files(), ::testing::UnorderedElementsAre("p.png", "d.csv"));  // no temporary left behind

    const Outcome missing_folder = run({"--export-csv", "nowhere/d.csv"});
    EXPECT_EQ(missing_folder.status, 1);
    EXPECT_EQ(missing_folder.err, QStringLiteral("quorvane: cannot write nowhere/d.csv: the folder does not exist\n"));
}

TEST_F(CommandLineTest, OpensAScenarioAndAddsPinsAndSettings)
{
    write(QStringLiteral("s.json"), R"x({"format": "quorvane-scenario", "version": 1, "mode": "Resonance (Freq Response)",
                                        "values": {"zeta": 0.3}})x");
    const Outcome result = run({"--open", "s.json", "--export-csv", "d.csv"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out + result.err, QString());
    const QList<QByteArray> lines = read(QStringLiteral("d.csv")).split('\n');
    EXPECT_THAT(lines.mid(0, 7), ::testing::ElementsAre("# Quorvane 1.0.0", "# mode=Resonance (Freq Response)",
                                                        "# t_max=2.5", "# y_max=5", "# K=1", "# zeta=0.3",
                                                        "ratio,magnification"));
    EXPECT_EQ(lines.size(), 7 + 2000 + 1);
}

TEST_F(CommandLineTest, MetricsAreOneJsonLineInOrder)
{
    const Outcome result = run({"--mode", "second", "--set", "zeta=0.25", "--set", "wn=2", "--metrics"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QString());
    ASSERT_TRUE(result.out.endsWith(u'\n'));
    EXPECT_EQ(result.out.count(u'\n'), 1);
    const QJsonObject metrics = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(metrics.value(u"mode").toString(), QStringLiteral("Second Order"));
    EXPECT_EQ(metrics.value(u"values").toObject().value(u"zeta").toDouble(), 0.25);
    EXPECT_TRUE(result.out.startsWith(QStringLiteral(
        R"({"mode": "Second Order", "values": {"t_max": 10, "y_max": 2.5, "K": 1, "wn": 2, "zeta": 0.25}, )")));
    EXPECT_EQ(metrics.keys().size(), 8);  // no time constant outside first order
    QStringList order;
    for (const char* key : {"rise_time", "peak_time", "overshoot_percent", "settling_time", "settling_time_5",
                            "steady_state"}) {
        EXPECT_TRUE(metrics.value(QLatin1String(key)).isDouble()) << key;
        order << QString::number(result.out.indexOf(QStringLiteral("\"%1\"").arg(QLatin1String(key))));
    }
    for (qsizetype i = 1; i < order.size(); ++i) {
        EXPECT_LT(order[i - 1].toInt(), order[i].toInt());
    }
}

// Shortest round-trip numbers, null where a value is absent, the mode's own keys.
TEST_F(CommandLineTest, MetricsOfEachKindOfMode)
{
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
    EXPECT_EQ(resonance_metrics.keys(), QStringList({"bandwidth", "mode", "peak_magnification", "peak_ratio",
                                                      "quality_factor", "values"}));
    EXPECT_TRUE(resonance.out.indexOf(QStringLiteral("\"peak_ratio\"")) <
                resonance.out.indexOf(QStringLiteral("\"bandwidth\"")));
}

TEST_F(CommandLineTest, HelpAndVersion)
{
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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
