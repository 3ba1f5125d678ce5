// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcustomplot.h>

namespace quorvane {

/// The fewest decimals (0 to 9) that write every tick exactly, as printed plots label an
/// axis: «0.0, 0.5, 1.0» rather than «0, 0.5, 1», and plain «0, 2, 4» for whole numbers.
[[nodiscard]] int shared_decimals(const QVector<double>& ticks);

/// Every tick written with `shared_decimals(ticks)` decimals in `locale`; never «-0.0».
/// Assumes finite ticks.
[[nodiscard]] QVector<QString> uniform_decimal_labels(const QVector<double>& ticks, const QLocale& locale);

/// QCustomPlot's default ticks, labelled with the same number of decimals along the axis.
class UniformDecimalsTicker : public QCPAxisTicker {
protected:
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar format_char,
                                       int precision) override;
};

}  // namespace quorvane
