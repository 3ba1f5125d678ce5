// SPDX-License-Identifier: GPL-3.0-or-later
// The plot looks as it did: every figure in fidelity/cases.txt, set up by its command line,
// rendered through the figure export and, at scale 1, as the canvas paints itself on screen,
// is compared with the PNG kept beside the list. Antialiasing may shift a little; a thinner
// line, a moved text or a missing element may not.
#include "window/app_files.h"
#include "app/command_line.h"
#include "io/figure_export.h"
#include "plot/plot_canvas.h"
#include "window/universal_system_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace quorvane;

const std::string fidelity_dir = QUORVANE_FIDELITY_DIR;

// Pixels allowed to differ by more than strongly_different levels in some channel, and the
// largest mean difference over all channels of all pixels, in levels.
constexpr double most_pixels_off = 0.0025;
constexpr int strongly_different = 64;
constexpr double largest_mean_difference = 0.5;

struct FigureCase {
    std::string name;
    QStringList arguments;
};

void PrintTo(const FigureCase& figure, std::ostream* out)
{
    *out << figure.name;
}

std::vector<FigureCase> read_cases()
{
    std::vector<FigureCase> cases;
    std::ifstream list(fidelity_dir + "/cases.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream words(line);
        FigureCase figure;
        words >> figure.name;
        std::string word;
        while (words >> word) {
            figure.arguments << QString::fromStdString(word);
        }
        cases.push_back(figure);
    }
    return cases;
}

struct Difference {
    double strongly_off_share = 0.0;
    double mean = 0.0;
};

Difference difference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    long strongly_off = 0;
    double total = 0.0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int dr = std::abs(qRed(p[column]) - qRed(q[column]));
            const int dg = std::abs(qGreen(p[column]) - qGreen(q[column]));
            const int db = std::abs(qBlue(p[column]) - qBlue(q[column]));
            strongly_off += std::max({dr, dg, db}) > strongly_different ? 1 : 0;
            total += dr + dg + db;
        }
    }
    const double pixels = double(x.width()) * double(x.height());
    return {double(strongly_off) / pixels, total / (3.0 * pixels)};
}

class Fidelity : public ::testing::TestWithParam<FigureCase> {
protected:
    /// Compares `image` with the kept <name><suffix>.png.
    void expect_as_kept(const QImage& image, const std::string& suffix)
    {
        const FigureCase& figure = GetParam();
        const std::string file = figure.name + suffix + ".png";
        const QImage kept(QString::fromStdString(fidelity_dir + "/" + file));
        const QString written = QDir::tempPath() + "/fidelity_" + QString::fromStdString(file);
        if (kept.isNull() || image.size() != kept.size()) {
            image.save(written);
        }
        ASSERT_FALSE(kept.isNull()) << file << " is missing; this code's is " << written.toStdString();
        ASSERT_EQ(image.size(), kept.size()) << file;
        const Difference off = difference(image, kept);
        const bool same = off.strongly_off_share <= most_pixels_off && off.mean < largest_mean_difference;
        EXPECT_TRUE(same) << file << ": " << 100.0 * off.strongly_off_share << " % of pixels off by more than "
                          << strongly_different << " levels, mean difference " << off.mean
                          << " levels; this code's is " << written.toStdString();
        RecordProperty(file, std::to_string(100.0 * off.strongly_off_share) + " % off, mean " + std::to_string(off.mean));
        if (!same) {
            image.save(written);
        }
    }
};

TEST_P(Fidelity, LooksAsKept)
{
    const FigureCase& figure = GetParam();
    QStringList arguments{QStringLiteral("quorvane")};
    arguments << figure.arguments << QStringLiteral("--render") << QStringLiteral("figure.png");
    const CommandParse parsed = parse_command_line(arguments);
    ASSERT_TRUE(parsed.command) << parsed.error.toStdString();
    const Command& command = *parsed.command;

    // As the command line renders it: the window laid out but not on screen.
    QMainWindow root;
    root.setAttribute(Qt::WA_DontShowOnScreen);
    UniversalSystemApp app(&root);
    apply_scenario(app, *command.scenario);
    root.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    PlotCanvas& canvas = *app.plot_canvas();

    expect_as_kept(plot_image(canvas, command.scale), "");
    if (command.scale == 1.0) {
        // The screen draws from kept pictures and caches: compared with what it showed.
        expect_as_kept(canvas.grab().toImage(), ".screen");
    }
}

INSTANTIATE_TEST_SUITE_P(Figures, Fidelity, ::testing::ValuesIn(read_cases()),
                         [](const ::testing::TestParamInfo<FigureCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == '.') c = '_';
                             }
                             return name;
                         });

}  // namespace
