// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/uniform_decimals_ticker.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

constexpr int most_decimals = 9;

// Ticks come from repeated additions of the step, so 0.1 may arrive as 0.30000000000000004.
bool whole_at(double tick, double scale)
{
    const double scaled = tick * scale;
    return std::abs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, std::abs(scaled));
}

}  // namespace

int shared_decimals(const QVector<double>& ticks)
{
    double scale = 1.0;
    for (int decimals = 0; decimals < most_decimals; ++decimals, scale *= 10.0) {
        if (std::all_of(ticks.begin(), ticks.end(), [scale](double tick) { return whole_at(tick, scale); })) {
            return decimals;
        }
    }
    return most_decimals;
}

QVector<QString> uniform_decimal_labels(const QVector<double>& ticks, const QLocale& locale)
{
    const int decimals = shared_decimals(ticks);
    const double scale = std::pow(10.0, decimals);
    QVector<QString> labels;
    labels.reserve(ticks.size());
    for (double tick : ticks) {
        // Rounded to the shown decimals first, so that a tick a hair below zero reads «0.0», not «-0.0».
        const double shown = std::round(tick * scale) / scale;
        labels.append(locale.toString(shown == 0.0 ? 0.0 : shown, 'f', decimals));
    }
    return labels;
}

QVector<QString> UniformDecimalsTicker::createLabelVector(const QVector<double>& ticks, const QLocale& locale,
                                                          QChar format_char, int precision)
{
    if (std::any_of(ticks.begin(), ticks.end(), [](double tick) { return !std::isfinite(tick); })) {
        return QCPAxisTicker::createLabelVector(ticks, locale, format_char, precision);
    }
    return uniform_decimal_labels(ticks, locale);
}

}  // namespace quorvane
