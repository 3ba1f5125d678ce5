// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "io/scenario.h"
#include "plot/plot_canvas.h"
#include "window/curve_actions.h"
#include "window/view_actions.h"
#include "window/window_settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace quorvane {
namespace {

// Checks what a window carries from one run to the next through its settings file: geometry, zoom
// and toggles, the recent scenarios and a folder for each dialog. The fixture points QSettings at
// a temporary folder before a test body runs, and the tests then build whole windows against that
// file or call the free functions that read and write it. Because the file is the only link
// between two windows, a test must finish with the first before it builds the second.
QString settings_file()
{
    QStandardPaths::setTestModeEnabled(true);
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorvane"), QStringLiteral("quorvane"))
        .fileName();
}

// A window as the program starts it: settings read before it shows.
struct Started {
    // Declaration order matters: app takes the address of root and settings takes app, so each is
    // built after what it uses and destroyed before it.
    QMainWindow root;
    UniversalSystemApp app{&root};
    WindowSettings settings{app};
};

struct Remembering : ::testing::Test {
    void SetUp() override
    {
        // Test mode keeps the user's settings out of reach; a folder of its own keeps tests
        // that run at the same time from sharing one file.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.path());
        // Must follow setPath, because QSettings works out its file name from the paths set when
        // it is constructed.
        path = settings_file();
        ASSERT_TRUE(path.startsWith(scratch.path())) << path.toStdString();
        QFile::remove(path);
    }
    void TearDown() override { QFile::remove(path); }
    QTemporaryDir scratch;
    QString path;
};

TEST_F(Remembering, GeometryZoomAndTogglesComeBackButNeverTheModeOrValues)
{
    {
        // The inner scope closes and destroys this window before the second one reads the
        // settings. Size, mode and zeta are all moved off their starting values, so a value
        // wrongly restored or wrongly lost shows up below.
        Started first;
        first.root.resize(900, 700);
        first.app.view_actions()->zoom_in_action->trigger();
        first.app.apply(initial_scenario(*exact_mode(second_order)));
        first.app.set_slider_value(QStringLiteral("zeta"), 1.0);
        first.app.curve_actions().characteristics->trigger();
        first.root.close();
    }
    Started second;
    EXPECT_EQ(second.root.size(), QSize(900, 700));
    EXPECT_DOUBLE_EQ(second.app.plot_canvas()->zoom(), 1.0 + PlotCanvas::zoom_step);
    EXPECT_TRUE(second.app.characteristics_shown());
    EXPECT_EQ(second.app.current_mode(), first_order);
    EXPECT_EQ(second.app.slider_values(), initial_scenario(*exact_mode(first_order)).values);
}

TEST_F(Remembering, ACorruptFileIsIgnoredAndKeptAsItIs)
{
    // QFile::open creates a file but not its folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Each key holds a value of the wrong kind, and the text ends in an unclosed section header
    // followed by bytes that are not valid UTF-8.
    const QByteArray junk = QByteArray("[view]\nzoom=banana\ncharacteristics=maybe\n[window]\ngeometry=@ByteArray(xx)\n"
                                       "state=\x01\x02\n[recent]\nscenarios=42\n[") + QByteArray(64, '\xff');
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(junk);
    file.close();
    Started started;
    EXPECT_DOUBLE_EQ(started.app.plot_canvas()->zoom(), 1.0);
    EXPECT_FALSE(started.app.characteristics_shown());
    EXPECT_EQ(started.app.current_mode(), first_order);
    EXPECT_EQ(started.root.size(), QSize(1100, 800));
}

TEST_F(Remembering, RecentScenariosKeepEightNewestFirstAndDropVanishedOnes)
{
    QTemporaryDir dir;
    QStringList written;
    // Two files more than the limit, so lesson0 and lesson1 must fall off the list; mid(2) drops
    // the same two, and the reversal puts the newest first.
    for (int i = 0; i < max_recent_scenarios + 2; ++i) {
        written << dir.filePath(QStringLiteral("lesson%1.json").arg(i));
        QFile file(written.constLast());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(scenario_json(initial_scenario(*exact_mode(second_order))));
        add_recent_scenario(written.constLast());
    }
    QStringList expected = written.mid(2);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(recent_scenarios(), expected);

    Started started;
    // An empty optional means the scenario opened; a failure returns the message to show. Opening
    // also moves the entry to the front without changing the length of the list.
    EXPECT_FALSE(started.settings.open_recent(expected[3]));
    EXPECT_EQ(started.app.current_mode(), second_order);
    EXPECT_EQ(recent_scenarios().constFirst(), expected[3]);

    QFile::remove(expected[5]);
    const std::optional<QString> message = started.settings.open_recent(expected[5]);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->contains(QStringLiteral("no longer exists")));
    EXPECT_FALSE(recent_scenarios().contains(expected[5]));
    EXPECT_EQ(recent_scenarios().size(), max_recent_scenarios - 1);

    // The menu is never opened here, so the signal Qt sends before showing it is emitted by hand.
    emit started.settings.recent_menu()->aboutToShow();
    QAction* clear = started.settings.recent_menu()->actions().constLast();
    ASSERT_EQ(clear->objectName(), QStringLiteral("clear_recent"));
    clear->trigger();
    EXPECT_TRUE(recent_scenarios().isEmpty());
}

TEST_F(Remembering, EachDialogKeepsItsOwnFolder)
{
    QTemporaryDir plots;
    remember_path(QStringLiteral("plot"), plots.filePath(QStringLiteral("figure.svg")));
    // The remembered folder is joined to the file name of the fallback: figure.svg was saved in
    // plots, so plot.png is offered there. Nothing was remembered under "data", so its fallback
    // comes back unchanged.
    EXPECT_EQ(remembered_path(QStringLiteral("plot"), QStringLiteral("/home/x/plot.png")),
              QDir(plots.path()).filePath(QStringLiteral("plot.png")));
    EXPECT_EQ(remembered_path(QStringLiteral("data"), QStringLiteral("/home/x/data.csv")), QStringLiteral("/home/x/data.csv"));
}

}  // namespace
}  // namespace quorvane
