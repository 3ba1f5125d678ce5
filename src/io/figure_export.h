// SPDX-License-Identifier: GPL-3.0-or-later
// The plot as a file: PNG and JPEG (pixels at a scale), SVG and PDF (vectors, texts kept as text).
#pragma once

#include "io/atomic_write.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <climits>
#include <optional>

namespace quorvane {

class PlotCanvas;

enum class FigureFormat { png, svg, pdf, jpeg };

/// The most pixels a PNG or JPEG figure may have: a 32-bit image of at most INT_MAX bytes,
/// as large as QImage can be on every platform (a 32-bit one addresses no more).
inline constexpr qint64 max_raster_pixels = INT_MAX / 4;

/// The format a file name asks for by its extension (any case): .png, .svg, .pdf, .jpg, .jpeg.
[[nodiscard]] std::optional<FigureFormat> figure_format_for(const QString& path);

/// The format called `name` (png, svg, pdf, jpg or jpeg; any case).
[[nodiscard]] std::optional<FigureFormat> figure_format_named(const QString& name);

/// The pixel size of a raster figure of a canvas of `size` at `scale`.
[[nodiscard]] QSize raster_size(QSize size, double scale);

/// Why a raster figure of a canvas of `size` at `scale` cannot be made, if it cannot.
[[nodiscard]] std::optional<QString> raster_size_problem(QSize size, double scale);

/// Why a PDF cannot be dated by SOURCE_DATE_EPOCH, when it is set (not empty) but is not a
/// whole number of seconds since 1970 from 0 to 253402300799, the last second of 9999 (UTC).
[[nodiscard]] std::optional<QString> source_date_problem();

/// What the canvas shows, at its size times `scale`.
[[nodiscard]] QImage plot_image(PlotCanvas& canvas, double scale);

/// What the canvas shows as a file of `format` at the canvas's size; `png_scale`
/// multiplies the PNG's and JPEG's pixels and is ignored otherwise. Empty when the image
/// cannot be made or encoded. A PDF's creation date is SOURCE_DATE_EPOCH when it is set; a PDF
/// is empty when it is set but not allowed (see source_date_problem).
[[nodiscard]] QByteArray figure_bytes(PlotCanvas& canvas, FigureFormat format, double png_scale);

/// Writes the figure to `path` (format by extension) atomically; returns the error.
[[nodiscard]] std::optional<QString> save_figure(PlotCanvas& canvas, const QString& path, double png_scale,
                                                 ReaderWait reader = ReaderWait::wait);

/// Writes the figure in `format` to `path` atomically; returns the error (for a PDF, first
/// source_date_problem's).
[[nodiscard]] std::optional<QString> save_figure(PlotCanvas& canvas, const QString& path, FigureFormat format,
                                                 double png_scale, ReaderWait reader = ReaderWait::wait);

}  // namespace quorvane
