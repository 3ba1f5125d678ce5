// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/line_images.h"

#include "plot/device_image.h"
#include "plot/text_layouts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// Kept images beyond which the ones drawn longest ago go: a few texts' worth of lines.
constexpr std::size_t images_kept = 48;
// Looks judged, beyond which the judgements are made again: fonts, colours and ratios seen.
constexpr std::size_t verdicts_kept = 16;

// The glyphs of `layout` in `image` (device pixels) with the block's top left at `origin`,
// in device pixels, as a painter with `look`'s colour, hints and pixel ratio draws them.
template <typename Look>
void draw_glyphs(QImage& image, const LaidOutText& layout, QPointF origin, const Look& look)
{
    image.setDevicePixelRatio(look.ratio);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::RenderHints(look.hints));
        painter.setPen(QColor::fromRgba(look.colour));
        layout.draw(painter, QRectF(origin / look.ratio, layout.size()));
    }
    image.setDevicePixelRatio(1.0);
}

// The smallest rectangle holding every pixel with ink in it; empty for an empty image.
QRect inked(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    int top = height;
    int bottom = -1;
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* first = std::find_if(row, row + width, [](QRgb p) { return p != 0; });
        if (first == row + width) {
            continue;
        }
        const QRgb* last = row + width - 1;
        while (*last == 0) {
            --last;
        }
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, int(first - row));
        right = std::max(right, int(last - row));
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Draws a layout as a widget's paint event does, for comparing with its copied image.
template <typename Look>
class GlyphProbe : public QWidget {
public:
    GlyphProbe(const LaidOutText& layout, QPointF origin, const Look& look) : layout(layout), origin(origin), look(look)
    {
        setAttribute(Qt::WA_DontShowOnScreen);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::RenderHints(look.hints));
        painter.setPen(QColor::fromRgba(look.colour));
        layout.draw(painter, QRectF(origin, layout.size()));
    }

private:
    const LaidOutText& layout;
    QPointF origin;
    Look look;
};

struct Rendered {
    QImage image;
    QPoint offset;
};

// `layout` drawn alone on a transparent image, cut down to its ink.
template <typename Look>
Rendered rendered(const LaidOutText& layout, const Look& look)
{
    const QSize block(int(std::ceil(layout.size().width() * look.ratio)), int(std::ceil(layout.size().height() * look.ratio)));
    // Glyphs may reach a little past the block (a slanted or accented letter, a fallback
    // font's glyph): drawn with a margin around it, and again with a wider one while ink
    // touches the image's edge.
    for (int margin = int(std::ceil(block.height() / 8.0)) + 1;; margin *= 4) {
        QImage image = blank_device_image(block + QSize(2 * margin, 2 * margin), look.dpi);
        draw_glyphs(image, layout, QPointF(margin, margin) + look.fraction, look);
        const QRect ink = inked(image);
        if (ink.isEmpty()) {
            return {QImage(), QPoint()};
        }
        if (image.rect().adjusted(1, 1, -1, -1).contains(ink) || margin > 16 * block.height()) {
            return {image.copy(ink), ink.topLeft() - QPoint(margin, margin)};
        }
    }
}

}  // namespace

bool LineImages::exact_for(const Look& look, const LaidOutText& layout)
{
    Look general = look;
    general.fraction = QPointF();
    for (const Verdict& verdict : verdicts) {
        if (verdict.look == general) {
            return verdict.exact;
        }
    }
    // Copying an image gives the pixels drawing gives where the glyphs are blended into what
    // is beneath by their coverage alone. A font rendered per subpixel, or blended with gamma
    // correction, blends otherwise over an opaque background than over a transparent one, and
    // a painter on a widget may render glyphs otherwise than one on an image: draw a line in a
    // widget over opaque backgrounds and compare with its image copied over the same.
    const Rendered copy = rendered(layout, general);
    if (copy.image.isNull()) {
        return true;  // no ink to judge by, and none to draw either way
    }
    const int margin = 4;
    const QSize size = copy.image.size() + QSize(2 * margin, 2 * margin);
    GlyphProbe probe(layout, (QPointF(margin, margin) - copy.offset) / look.ratio, general);
    probe.resize(int(std::ceil(size.width() / look.ratio)), int(std::ceil(size.height() / look.ratio)));
    bool exact = true;
    for (const QRgb beneath : {qRgb(0xef, 0xef, 0xef), qRgb(0x3a, 0x52, 0x8c)}) {
        QImage drawn = blank_device_image(size, look.dpi);
        drawn.fill(beneath);
        QImage copied = drawn;
        drawn.setDevicePixelRatio(look.ratio);
        probe.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        drawn.setDevicePixelRatio(1.0);
        {
            QPainter painter(&copied);
            painter.drawImage(QPoint(margin, margin), copy.image);
        }
        exact = exact && drawn == copied;
    }
    if (verdicts.size() >= verdicts_kept) {
        verdicts.clear();
    }
    verdicts.push_back({general, exact});
    return exact;
}

const LineImages::Entry& LineImages::image_of(const QString& line, const LaidOutText& layout, const Look& look)
{
    for (Entry& entry : kept) {
        if (entry.line.size() == line.size() && entry.look == look && entry.line == line) {
            entry.used = round;
            return entry;
        }
    }
    Rendered made = rendered(layout, look);
    kept.push_back({line, look, std::move(made.image), made.offset, round});
    return kept.back();
}

void LineImages::draw(QPainter& painter, const QString& line, const LaidOutText& layout, const QFont& font, QPointF at,
                      const QColor& colour)
{
    from_image = false;
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    // Copied one for one into pixels (not into a vector file, say), whole and unscaled.
    const bool copyable = painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster &&
                          painter.device() != nullptr && device.type() <= QTransform::TxScale && ratio > 0.0 &&
                          device.m22() == ratio && painter.opacity() == 1.0 &&
                          painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!copyable) {
        painter.setPen(QPen(colour));
        layout.draw(painter, QRectF(at, layout.size()));
        return;
    }
    const QPointF start = device.map(at);
    const QPoint whole(int(std::floor(start.x())), int(std::floor(start.y())));
    Look look{font, painter.device()->logicalDpiY(), colour.rgba(), ratio, start - QPointF(whole), int(painter.renderHints())};
    if (!exact_for(look, layout)) {
        painter.setPen(QPen(colour));
        layout.draw(painter, QRectF(at, layout.size()));
        return;
    }
    const bool kept_already = std::any_of(kept.cbegin(), kept.cend(), [&](const Entry& e) {
        return e.line.size() == line.size() && e.look == look && e.line == line;
    });
    if (!kept_already && !seen_before(line, look)) {
        painter.setPen(QPen(colour));
        layout.draw(painter, QRectF(at, layout.size()));
        return;
    }
    const Entry& entry = image_of(line, layout, look);
    from_image = true;
    if (entry.image.isNull()) {
        return;  // nothing but spaces
    }
    // In device pixels, one for one.
    painter.save();
    painter.setWorldTransform(device.inverted() * painter.worldTransform());
    painter.drawImage(whole + entry.offset, entry.image);
    painter.restore();
}

bool LineImages::seen_before(const QString& line, const Look& look)
{
    for (Sighting& sighting : seen) {
        if (sighting.line.size() == line.size() && sighting.look == look && sighting.line == line) {
            return true;
        }
    }
    seen.push_back({line, look, round});
    return false;
}

void LineImages::next_round()
{
    // A line seen once stays in mind for the next few paints, no longer.
    std::erase_if(seen, [this](const Sighting& s) { return s.used + 4 < round; });
    ++round;
    if (kept.size() <= images_kept) {
        return;
    }
    std::sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) { return a.used > b.used; });
    kept.resize(images_kept);
}

}  // namespace quorvane
