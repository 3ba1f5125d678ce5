// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/figure_export.h"

#include "io/atomic_write.h"
#include "io/number_text.h"
#include "plot/plot_canvas.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTimeZone>

namespace quorvane {

namespace {

QByteArray raster_bytes(PlotCanvas& canvas, double scale, const char* format)
{
    if (raster_size_problem(canvas.size(), scale)) {
        return {};
    }
    QImage image = plot_image(canvas, scale);
    if (image.isNull()) {
        return {};
    }
    if (qstrcmp(format, "JPEG") == 0) {
        // JPEG has no transparency: whatever the canvas leaves clear becomes white.
        QImage opaque(image.size(), QImage::Format_RGB32);
        if (opaque.isNull()) {
            return {};
        }
        opaque.setDevicePixelRatio(image.devicePixelRatio());
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, qstrcmp(format, "JPEG") == 0 ? 95 : -1)) {
        return {};
    }
    return bytes;
}

// Vector painters: the canvas draws every element as lines, paths and text, uncached.
// `real_widths` turns hairlines into one-unit lines, which PDF viewers otherwise draw one
// device pixel wide at every zoom.
void paint_vectors(PlotCanvas& canvas, QPaintDevice& device, bool real_widths)
{
    QCPPainter painter(&device);
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setMode(QCPPainter::pmNonCosmetic, real_widths);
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
    paint_vectors(canvas, generator, false);
    return bytes;
}

// The latest second a PDF date's four-digit year can hold: 9999-12-31 23:59:59 UTC.
constexpr qint64 latest_source_date = 253402300799;

// SOURCE_DATE_EPOCH as seconds since 1970 (UTC), when it is a whole number a PDF date can hold.
std::optional<qint64> source_date_seconds(const QString& text)
{
    qint64 seconds = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        seconds = seconds * 10 + (c.unicode() - u'0');
        if (seconds > latest_source_date) {
            return std::nullopt;
        }
    }
    return text.isEmpty() ? std::nullopt : std::optional<qint64>(seconds);
}

// QPdfWriter stamps the time of writing; the stamp is replaced in place, same length, so
// that the cross-reference offsets stay right.
void set_creation_date(QByteArray& pdf, const QDateTime& date)
{
    static const QRegularExpression stamp(QStringLiteral("/CreationDate \\(D:(\\d{14})"));
    const QString text = QString::fromLatin1(pdf.left(4096));
    const QRegularExpressionMatch match = stamp.match(text);
    if (match.hasMatch()) {
        pdf.replace(match.capturedStart(1), 14, date.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1());
    }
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
        paint_vectors(canvas, writer, true);
    }
    // Reproducible builds set the date; one set but unusable gives no PDF rather than today's date.
    const QString epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH");
    if (!epoch.isEmpty()) {
        const std::optional<qint64> seconds = source_date_seconds(epoch);
        if (!seconds) {
            return {};
        }
        set_creation_date(bytes, QDateTime::fromSecsSinceEpoch(*seconds, QTimeZone::utc()));
    }
    return bytes;
}

}  // namespace

std::optional<QString> source_date_problem()
{
    const QString epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH");
    if (epoch.isEmpty() || source_date_seconds(epoch)) {
        return std::nullopt;
    }
    return QStringLiteral("SOURCE_DATE_EPOCH \"%1\" cannot date a PDF; give a whole number of seconds since "
                          "1970 from 0 to %2 (the end of 9999), or unset it")
        .arg(elided_middle(escape_controls(epoch)))
        .arg(latest_source_date);
}

std::optional<FigureFormat> figure_format_named(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == u"png") return FigureFormat::png;
    if (lower == u"svg") return FigureFormat::svg;
    if (lower == u"pdf") return FigureFormat::pdf;
    if (lower == u"jpg" || lower == u"jpeg") return FigureFormat::jpeg;
    return std::nullopt;
}

std::optional<FigureFormat> figure_format_for(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? std::nullopt : figure_format_named(suffix);
}

QSize raster_size(QSize size, double scale)
{
    return {qRound(size.width() * scale), qRound(size.height() * scale)};
}

std::optional<QString> raster_size_problem(QSize size, double scale)
{
    const QSize pixels = raster_size(size, scale);
    const qint64 count = qint64(pixels.width()) * pixels.height();
    if (count <= max_raster_pixels) {
        return std::nullopt;
    }
    return QStringLiteral("%1x%2 pixels is too large an image; at most %3 pixels are allowed (about 23170x23170)")
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(max_raster_pixels);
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
    case FigureFormat::jpeg: return raster_bytes(canvas, png_scale, "JPEG");
    case FigureFormat::png: break;
    }
    return raster_bytes(canvas, png_scale, "PNG");
}

std::optional<QString> save_figure(PlotCanvas& canvas, const QString& path, double png_scale, ReaderWait reader)
{
    const std::optional<FigureFormat> format = figure_format_for(path);
    if (!format) {
        return QStringLiteral("cannot write %1: unsupported file type; allowed: .png, .svg, .pdf, .jpg, .jpeg")
            .arg(path);
    }
    return save_figure(canvas, path, *format, png_scale, reader);
}

std::optional<QString> save_figure(PlotCanvas& canvas, const QString& path, FigureFormat format, double png_scale,
                                   ReaderWait reader)
{
    if (format == FigureFormat::pdf) {
        if (std::optional<QString> problem = source_date_problem()) {
            return QStringLiteral("cannot write %1: %2").arg(path, *problem);
        }
    }
    const bool raster = format == FigureFormat::png || format == FigureFormat::jpeg;
    if (raster) {
        if (std::optional<QString> problem = raster_size_problem(canvas.size(), png_scale)) {
            return QStringLiteral("cannot write %1: %2").arg(path, *problem);
        }
    }
    const QByteArray bytes = figure_bytes(canvas, format, png_scale);
    if (bytes.isEmpty()) {
        // Nothing is written: an empty file must not pass for a figure.
        return QStringLiteral("cannot write %1: the image could not be made (out of memory?)").arg(path);
    }
    return write_atomically(path, bytes, reader);
}

}  // namespace quorvane
