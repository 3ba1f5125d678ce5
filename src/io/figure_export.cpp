// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/figure_export.h"

#include "io/atomic_write.h"
#include "plot/plot_canvas.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace quorvane {

namespace {

QByteArray png_bytes(PlotCanvas& canvas, double scale)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    plot_image(canvas, scale).save(&buffer, "PNG");
    return bytes;
}

// Vector painters: the canvas draws every element as lines, paths and text, uncached.
void paint_vectors(PlotCanvas& canvas, QPaintDevice& device)
{
    QCPPainter painter(&device);
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    canvas.toPainter(&painter, canvas.width(), canvas.height());
}

QByteArray svg_bytes(PlotCanvas& canvas)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(canvas.size());
    generator.setViewBox(QRect(QPoint(0, 0), canvas.size()));
    // At 96 dots per inch an SVG user unit is a canvas pixel, as viewers size it.
    generator.setResolution(96);
    generator.setTitle(QStringLiteral("Quorvane plot"));
    paint_vectors(canvas, generator);
    return bytes;
}

QByteArray pdf_bytes(PlotCanvas& canvas)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Quorvane"));
        writer.setTitle(QStringLiteral("Quorvane plot"));
        // At 72 dots per inch a canvas pixel is a point: the page is the plot's size.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(canvas.size()), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        paint_vectors(canvas, writer);
    }
    return bytes;
}

}  // namespace

std::optional<FigureFormat> figure_format_for(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png") return FigureFormat::png;
    if (suffix == u"svg") return FigureFormat::svg;
    if (suffix == u"pdf") return FigureFormat::pdf;
    return std::nullopt;
}

QImage plot_image(PlotCanvas& canvas, double scale)
{
    return canvas.toPixmap(canvas.width(), canvas.height(), scale).toImage();
}

QByteArray figure_bytes(PlotCanvas& canvas, FigureFormat format, double png_scale)
{
    switch (format) {
    case FigureFormat::svg: return svg_bytes(canvas);
    case FigureFormat::pdf: return pdf_bytes(canvas);
    case FigureFormat::png: break;
    }
    return png_bytes(canvas, png_scale);
}

std::optional<QString> save_figure(PlotCanvas& canvas, const QString& path, double png_scale)
{
    const std::optional<FigureFormat> format = figure_format_for(path);
    if (!format) {
        return QStringLiteral("cannot write %1: unsupported file type; allowed: .png, .svg, .pdf").arg(path);
    }
    return write_atomically(path, figure_bytes(canvas, *format, png_scale));
}

}  // namespace quorvane
