// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/box_margins.h"

#include <qcustomplot.h>

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvane {

namespace {

// Plot box margins as fractions of the canvas size: where the box sits while texts fit.
constexpr double margin_left = 0.125;
constexpr double margin_right = 0.1;
constexpr double margin_top = 0.12;
constexpr double margin_bottom = 0.11;
// Between a text and the canvas edge.
constexpr int edge_gap = 2;

struct TickTexts {
    int widest = 0;
    int height = 0;
    double step = 0.0;  // between the first two ticks, in axis units; 0 with fewer
};

// Tick label widths by font: the same few labels are measured on every redraw, and shaping
// them again is a visible share of one.
class TickLabelWidths {
public:
    int width(const QFont& font, const QString& label)
    {
        Widths& widths = for_font(font);
        const auto found = widths.by_label.constFind(label);
        if (found != widths.by_label.cend()) {
            return *found;
        }
        if (widths.by_label.size() > max_labels) {
            widths.by_label.clear();
        }
        const int measured = widths.metrics.horizontalAdvance(label);
        widths.by_label.insert(label, measured);
        return measured;
    }

    int height(const QFont& font) { return for_font(font).metrics.height(); }

private:
    struct Widths {
        QFont font;
        QFontMetrics metrics;
        QHash<QString, int> by_label;
    };
    static constexpr qsizetype max_fonts = 4;
    static constexpr qsizetype max_labels = 512;

    Widths& for_font(const QFont& font)
    {
        for (Widths& widths : fonts) {
            if (widths.font == font) {
                return widths;
            }
        }
        if (fonts.size() >= std::size_t(max_fonts)) {
            fonts.erase(fonts.begin());
        }
        return fonts.emplace_back(Widths{font, QFontMetrics(font), {}});
    }

    std::vector<Widths> fonts;
};

TickTexts tick_texts(QCPAxis* axis)
{
    static TickLabelWidths widths;
    QVector<double> ticks;
    QVector<QString> labels;
    axis->ticker()->generate(axis->range(), axis->parentPlot()->locale(), axis->numberFormat().at(0),
                             axis->numberPrecision(), ticks, nullptr, &labels);
    const QFont font = axis->tickLabelFont();
    TickTexts texts;
    for (const QString& label : std::as_const(labels)) {
        texts.widest = std::max(texts.widest, widths.width(font, label));
    }
    texts.height = widths.height(font);
    texts.step = ticks.size() < 2 ? 0.0 : std::abs(ticks[1] - ticks[0]);
    return texts;
}

int caption_room(QCPAxis* axis)
{
    if (axis->label().isEmpty()) {
        return 0;
    }
    return axis->labelPadding() + QFontMetrics(axis->labelFont()).height();
}

}  // namespace

QMargins frame_room(QCPAxis* x_axis, QCPAxis* y_axis, int title_height, int title_gap)
{
    const TickTexts x_ticks = tick_texts(x_axis);
    const TickTexts y_ticks = tick_texts(y_axis);
    const int left = y_axis->tickLengthOut() + y_axis->tickLabelPadding() + y_ticks.widest + caption_room(y_axis);
    const int bottom = x_axis->tickLengthOut() + x_axis->tickLabelPadding() + x_ticks.height + caption_room(x_axis);
    // The last x tick label is centred on the box's right edge; the top y tick label on its top.
    const int right = (x_ticks.widest + 1) / 2;
    const int top = std::max(title_height > 0 ? title_height + title_gap : 0, (y_ticks.height + 1) / 2);
    // QCustomPlot draws the axis captions at the margin's outer edge: exactly this room.
    return {left, top + edge_gap, right + edge_gap, bottom};
}

void thin_ticks(QCPAxis* axis, int length)
{
    constexpr int most_ticks = 5;  // QCustomPlot's own
    const QSharedPointer<QCPAxisTicker> ticker = axis->ticker();
    const bool horizontal = axis->orientation() == Qt::Horizontal;
    // Down to one: a count of two can still round to the step of three ticks.
    for (int count = most_ticks; count >= 1; --count) {
        ticker->setTickCount(count);
        const TickTexts texts = tick_texts(axis);
        const int label = horizontal ? texts.widest : texts.height;
        const int gap = texts.height / 2;
        // The box is laid out later: its length, not the axis's current one, spaces the ticks.
        const double spacing = texts.step / axis->range().size() * length;
        if (texts.step <= 0.0 || length <= 0 || spacing >= label + gap) {
            return;
        }
    }
}

int right_scale_room(QCPAxis* axis)
{
    return axis->tickLengthOut() + axis->tickLabelPadding() + tick_texts(axis).widest + caption_room(axis) + edge_gap;
}

QMargins box_margins(QSize canvas, const QMargins& needed)
{
    QMargins margins(qRound(margin_left * canvas.width()), qRound(margin_top * canvas.height()),
                     qRound(margin_right * canvas.width()), qRound(margin_bottom * canvas.height()));
    // A canvas too small for its texts even at the smallest zoom keeps a box to draw in.
    if (needed.left() + needed.right() <= canvas.width() / 2) {
        margins.setLeft(std::max(margins.left(), needed.left()));
        margins.setRight(std::max(margins.right(), needed.right()));
    }
    if (needed.top() + needed.bottom() <= canvas.height() / 2) {
        margins.setTop(std::max(margins.top(), needed.top()));
        margins.setBottom(std::max(margins.bottom(), needed.bottom()));
    }
    return margins;
}

double fitting_zoom(double zoom, QSize canvas, const FrameTexts& texts, double floor)
{
    if (canvas.isEmpty()) {
        return zoom;
    }
    double ratio = 1.0;
    const auto limit = [&ratio](double room, double need) {
        if (need > 0.0) {
            ratio = std::min(ratio, room / need);
        }
    };
    limit(0.5 * canvas.width(), texts.needed.left() + texts.needed.right());
    limit(0.5 * canvas.height(), texts.needed.top() + texts.needed.bottom());
    // Pixel font sizes round: a step below the exact ratio, in twentieths.
    double fitted = ratio >= 1.0 ? zoom : std::floor(zoom * ratio * 0.97 * 20.0) / 20.0;
    // A caption is centred on the box, which its margins put off the canvas's centre: it
    // fits while it is no longer than the canvas less the difference between the margins.
    const auto captions_fit = [&](double at) {
        const double share = at / zoom;
        const auto lopsided = [share](double near_fraction, int near_need, double far_fraction, int far_need) {
            return std::abs(std::max(near_fraction, near_need * share) - std::max(far_fraction, far_need * share));
        };
        const double across = lopsided(margin_left * canvas.width(), texts.needed.left(),
                                       margin_right * canvas.width(), texts.needed.right());
        const double down = lopsided(margin_top * canvas.height(), texts.needed.top(),
                                     margin_bottom * canvas.height(), texts.needed.bottom());
        return texts.x_caption * share + across <= canvas.width() - 2 * edge_gap &&
               texts.y_caption * share + down <= canvas.height() - 2 * edge_gap;
    };
    if (fitted == zoom && captions_fit(zoom)) {
        return zoom;
    }
    while (fitted > floor && !captions_fit(fitted / 0.97)) {
        fitted -= 0.05;
    }
    return std::clamp(fitted, floor, zoom);
}

}  // namespace quorvane
