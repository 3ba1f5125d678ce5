// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/gif_export.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace quorvane {

namespace {

// Encodes an animated GIF in memory through giflib, mapping every frame to one global palette. The
// constructor writes the header and fixes each frame's delay, add must then run once per planned
// frame, and finish closes the stream and hands over the bytes. An error, or a frame too many,
// sets `failed`, which is never cleared: later calls to add write nothing and finish returns an
// empty array. shared_palette puts the colour cube first and fills the remaining 40 entries from
// the samples.
constexpr int cube_levels = 6;  // 216 colours
constexpr int palette_size = 256;

// giflib's write callback: UserData is the Encoder's `bytes`, and returning the full length
// reports success.
int output_to(GifFileType* file, const GifByteType* bytes, int length)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// Squared distance with green weighted most. Its maximum, 9 * 255 * 255 = 585225, fits an int.
int distance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b);
    const int g = qGreen(a) - qGreen(b);
    const int bl = qBlue(a) - qBlue(b);
    return 2 * r * r + 4 * g * g + 3 * bl * bl;
}

}  // namespace

// giflib keeps the address of `bytes`, so it must stay in place while `file` is open. A null
// `file` means there is nothing left to close.
struct GifWriter::Encoder {
    QByteArray bytes;
    GifFileType* file = nullptr;
};

std::vector<QRgb> shared_palette(const std::vector<QImage>& samples)
{
    std::vector<QRgb> palette;
    for (int r = 0; r < cube_levels; ++r) {
        for (int g = 0; g < cube_levels; ++g) {
            for (int b = 0; b < cube_levels; ++b) {
                palette.push_back(qRgb(r * 51, g * 51, b * 51));
            }
        }
    }
    std::unordered_map<QRgb, long> counts;
    for (const QImage& sample : samples) {
        const QImage image = sample.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // The top byte of an RGB32 pixel is not guaranteed to be 0xFF; setting it lets
                // equal colours count together and match the qRgb values of the cube.
                ++counts[line[x] | 0xFF000000u];
            }
        }
    }
    std::vector<std::pair<long, QRgb>> frequent;
    for (const auto& [colour, count] : counts) {
        if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
            frequent.emplace_back(count, colour);
        }
    }
    // Equal counts are ordered by colour, because the map's iteration order is unspecified and
    // would otherwise decide which colours get in.
    std::sort(frequent.begin(), frequent.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto& [count, colour] : frequent) {
        if (palette.size() == palette_size) break;
        palette.push_back(colour);
    }
    return palette;
}

std::vector<int> frame_delays(int frame_count, int total_centiseconds)
{
    // Players show a delay under 2 cs as 10 cs: many frames take 2 cs each, and longer.
    constexpr int shortest = 2;
    if (frame_count > 0 && total_centiseconds < shortest * frame_count) {
        return std::vector<int>(std::size_t(frame_count), shortest);
    }
    // Rounds each frame's end time rather than its length, so errors do not add up: 3 frames in
    // 100 cs end at 33, 67 and 100, giving delays of 33, 34 and 33.
    std::vector<int> delays;
    long long shown = 0;
    for (int i = 1; i <= frame_count; ++i) {
        const long long until = (2LL * i * total_centiseconds + frame_count) / (2LL * frame_count);
        delays.push_back(int(until - shown));
        shown = until;
    }
    return delays;
}

GifWriter::GifWriter(QSize size, std::vector<QRgb> colours, int frame_count, int total_centiseconds)
    : encoder(std::make_unique<Encoder>()), size(size), palette(std::move(colours)),
      delays(frame_delays(frame_count, total_centiseconds)), nearest(1 << 18, 0xFFFF)
{
    // The colour map and the search in index_of both take exactly 256 entries; a shorter palette
    // is padded with black.
    palette.resize(palette_size, qRgb(0, 0, 0));
    int error = 0;
    encoder->file = EGifOpen(&encoder->bytes, output_to, &error);
    if (encoder->file == nullptr) {
        failed = true;
        return;
    }
    // Selects GIF89a, the version that has the extension blocks used for looping and delays.
    EGifSetGifVersion(encoder->file, true);
    std::vector<GifColorType> entries;
    for (const QRgb colour : palette) {
        entries.push_back({GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))});
    }
    ColorMapObject* map = GifMakeMapObject(palette_size, entries.data());
    failed = EGifPutScreenDesc(encoder->file, size.width(), size.height(), 8, 0, map) == GIF_ERROR;
    GifFreeMapObject(map);
    // Loop for ever: the application extension browsers and slide programs read.
    const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, 0, 0};
    failed = failed || EGifPutExtensionLeader(encoder->file, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
             EGifPutExtensionBlock(encoder->file, sizeof application, application) == GIF_ERROR ||
             EGifPutExtensionBlock(encoder->file, sizeof loop, loop) == GIF_ERROR ||
             EGifPutExtensionTrailer(encoder->file) == GIF_ERROR;
}

// Closes the stream when finish was not called. Closing still writes to `bytes`, which is alive
// because the Encoder is destroyed after this body.
GifWriter::~GifWriter()
{
    if (encoder->file != nullptr) {
        int error = 0;
        EGifCloseFile(encoder->file, &error);
    }
}

// Searches the palette once per group of colours that agree in the top 6 bits of each channel,
// then reuses the answer. Reds 48 and 51 both give 12, so the first of them seen decides for both.
std::uint8_t GifWriter::index_of(QRgb colour)
{
    const std::size_t key = std::size_t((qRed(colour) >> 2) << 12 | (qGreen(colour) >> 2) << 6 | (qBlue(colour) >> 2));
    if (nearest[key] == 0xFFFF) {
        int best = 0;
        int best_distance = std::numeric_limits<int>::max();
        for (int i = 0; i < palette_size; ++i) {
            const int d = distance(colour, palette[std::size_t(i)]);
            if (d < best_distance) {
                best_distance = d;
                best = i;
            }
        }
        nearest[key] = std::uint16_t(best);
    }
    return std::uint8_t(nearest[key]);
}

void GifWriter::add(const QImage& frame)
{
    if (failed || added == delays.size()) {
        failed = true;
        return;
    }
    QImage image = frame.size() == size ? frame : frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_RGB32);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    // The count of frames added also picks the delay, so frames must arrive in display order.
    control.DelayTime = delays[added++];
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(encoder->file, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR ||
        EGifPutImageDesc(encoder->file, 0, 0, size.width(), size.height(), false, nullptr) == GIF_ERROR) {
        failed = true;
        return;
    }
    std::vector<GifPixelType> line(std::size_t(size.width()));
    for (int y = 0; y < size.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            line[std::size_t(x)] = index_of(pixels[x]);
        }
        if (EGifPutLine(encoder->file, line.data(), size.width()) == GIF_ERROR) {
            failed = true;
            return;
        }
    }
}

QByteArray GifWriter::finish()
{
    int error = 0;
    // Closing writes the GIF trailer, so `bytes` is complete only afterwards; clearing `file`
    // keeps the destructor from closing it again.
    const bool closed = EGifCloseFile(encoder->file, &error) != GIF_ERROR;
    encoder->file = nullptr;
    if (failed || !closed || added != delays.size()) {
        return {};
    }
    return encoder->bytes;
}

}  // namespace quorvane
