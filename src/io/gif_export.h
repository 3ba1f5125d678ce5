// SPDX-License-Identifier: GPL-3.0-or-later
// Animated GIF: frames of one size with one palette shared by all, looping, shown for a
// given total time.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

/// A palette of at most 256 colours for frames like `samples`: a uniform colour cube for
/// the shades of anti-aliasing, then the samples' most frequent colours exactly.
[[nodiscard]] std::vector<QRgb> shared_palette(const std::vector<QImage>& samples);

/// Each frame's delay in hundredths of a second, summing to `total_centiseconds` exactly;
/// but never under 2, which players slow down to 10: more frames than half the total then
/// take 2 each, and longer in all.
[[nodiscard]] std::vector<int> frame_delays(int frame_count, int total_centiseconds);

/// Writes an animated GIF one frame at a time, so that only one frame is held at once.
class GifWriter {
public:
    GifWriter(QSize size, std::vector<QRgb> palette, int frame_count, int total_centiseconds);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    /// Appends the next frame (scaled to the size when it differs).
    void add(const QImage& frame);
    /// The file's bytes once every frame was added; empty when the encoder failed.
    [[nodiscard]] QByteArray finish();

private:
    [[nodiscard]] std::uint8_t index_of(QRgb colour);

    struct Encoder;
    std::unique_ptr<Encoder> encoder;
    QSize size;
    std::vector<QRgb> palette;
    std::vector<int> delays;
    std::size_t added = 0;
    // Nearest palette entry per colour at 6 bits a channel; 0xFFFF until looked up.
    std::vector<std::uint16_t> nearest;
    bool failed = false;
};

}  // namespace quorvane
