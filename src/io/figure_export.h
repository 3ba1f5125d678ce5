// SPDX-License-Identifier: GPL-3.0-or-later
// The plot as a file: PNG (pixels at a scale), SVG and PDF (vectors, texts kept as text).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace quorvane {

class PlotCanvas;

enum class FigureFormat { png, svg, pdf };

/// The format a file name asks for by its extension (any case), if it is one of the three.
[[nodiscard]] std::optional<FigureFormat> figure_format_for(const QString& path);

/// What the canvas shows, at its size times `scale`.
[[nodiscard]] QImage plot_image(PlotCanvas& canvas, double scale);

/// What the canvas shows as a file of `format` at the canvas's size; `png_scale`
/// multiplies the PNG's pixels and is ignored otherwise.
[[nodiscard]] QByteArray figure_bytes(PlotCanvas& canvas, FigureFormat format, double png_scale);

/// Writes the figure to `path` (format by extension) atomically; returns the error.
[[nodiscard]] std::optional<QString> save_figure(PlotCanvas& canvas, const QString& path, double png_scale);

}  // namespace quorvane
