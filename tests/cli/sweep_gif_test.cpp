// SPDX-License-Identifier: GPL-3.0-or-later
// `--sweep KEY=FROM:TO --frames N --render out.gif` run as the real executable; the GIF is
// decoded with giflib.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Standard output is not kept, so a case can judge a run by its exit status and error text alone.
struct Finished {
    int status = -1;
    QString err;
};

// Blocks until the program ends, for up to five minutes. A timeout is only recorded as a failure
// and the function still returns, because the fatal gtest assertions need a function returning
// void. QUORVANE_EXECUTABLE must expand to a string literal for QStringLiteral to accept it.
Finished quorvane(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUORVANE_EXECUTABLE), arguments);
    EXPECT_TRUE(process.waitForFinished(300000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

TEST(SweepGif, DecodesToTheFramesAskedForAtThePlotsSizeLastingEightSeconds)
{
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("zeta.gif"));
    const Finished run = quorvane({QStringLiteral("--mode"), QStringLiteral("second"), QStringLiteral("--sweep"),
                              QStringLiteral("zeta=0.1:1.5"), QStringLiteral("--frames"), QStringLiteral("7"),
                              QStringLiteral("--size"), QStringLiteral("320x240"), QStringLiteral("--render"), out});
    // Checked before the file is opened, so that a failed run shows its own error text rather than
    // a decoding failure.
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(out).constData(), &error);
    ASSERT_NE(gif, nullptr);
    // Frames, their count and their extension blocks are filled in by this call; the checks below
    // depend on it.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 7);
    EXPECT_EQ(gif->SWidth, 320);
    EXPECT_EQ(gif->SHeight, 240);
    EXPECT_NE(gif->SColorMap, nullptr);  // one palette shared by every frame
    int total = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        // A null local map makes the frame fall back on the global palette.
        EXPECT_EQ(gif->SavedImages[i].ImageDesc.ColorMap, nullptr);
        GraphicsControlBlock control{};
        // Fails for a frame without a graphics control block, so every frame must carry its own
        // delay.
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        total += control.DelayTime;
    }
    // GIF delays are in hundredths of a second, so 800 is eight seconds. Seven equal delays cannot
    // reach it: 7 × 114 = 798 and 7 × 115 = 805, so the delays have to differ slightly.
    EXPECT_EQ(total, 800);
    // The curve moves: first and last frames differ.
    const auto& first = gif->SavedImages[0];
    const auto& last = gif->SavedImages[gif->ImageCount - 1];
    // One palette index per pixel, 76,800 bytes. Comparing indices is meaningful because both
    // frames use the same palette.
    EXPECT_NE(std::memcmp(first.RasterBits, last.RasterBits, std::size_t(320 * 240)), 0);
    DGifCloseFile(gif, &error);
}

// `name` becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores; `message` is a fragment of the expected error line.
struct BadCase {
    const char* name;
    QStringList arguments;
    const char* message;
};

class BadSweep : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSweep, ExitsWithStatusTwoAndOneLineWritingNothing)
{
    QTemporaryDir folder;
    // A copy, since the parameter is const and the placeholder is replaced in place.
    QStringList arguments = GetParam().arguments;
    // Replaces the text OUT wherever it occurs in an argument, so no other argument may contain it
    // in capitals.
    arguments.replaceInStrings(QStringLiteral("OUT"), folder.filePath(QStringLiteral("s.gif")));
    const Finished run = quorvane(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("s.gif"))));
}

// Valid on its own except for the absent sweep: each case appends its mistake, and `no_sweep`
// passes it unchanged.
const QStringList second{QStringLiteral("--mode"), QStringLiteral("second"), QStringLiteral("--render"),
                         QStringLiteral("OUT")};

// The frame counts 1 and 601 lie just outside the accepted 2 to 600, and in `outside` only the
// upper end of the range is at fault.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSweep,
    ::testing::Values(
        BadCase{"unknown_key", second + QStringList{"--sweep", "tau=0.1:1"}, "\"tau\" is not a slider of Second Order"},
        BadCase{"outside", second + QStringList{"--sweep", "zeta=0:3"}, "zeta = 3 is outside"},
        BadCase{"not_a_number", second + QStringList{"--sweep", "zeta=a:1"}, "is not a number"},
        BadCase{"same_ends", second + QStringList{"--sweep", "zeta=1:1"}, "two different values"},
        BadCase{"no_range", second + QStringList{"--sweep", "zeta"}, "must be KEY=FROM:TO"},
        BadCase{"one_frame", second + QStringList{"--sweep", "zeta=0:1", "--frames", "1"}, "from 2 to 600"},
        BadCase{"too_many", second + QStringList{"--sweep", "zeta=0:1", "--frames", "601"}, "from 2 to 600"},
        BadCase{"no_sweep", second, "needs --sweep"},
        BadCase{"not_gif", QStringList{"--sweep", "K=1:2", "--render", "x.png"}, "--sweep goes with --render OUT.gif"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
