// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/boxed_text_images.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvane {

const QImage& BoxedTextImages::get(const Look& look, const std::function<void(QPainter&)>& paint)
{
    for (Entry& entry : kept) {
        if (entry.look == look) {
            entry.used = round;
            return entry.image;
        }
    }
    QImage image(look.size, QImage::Format_ARGB32_Premultiplied);
    const int dots_per_metre = int(std::lround(look.dpi / 0.0254));
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::RenderHints(look.hints));
        painter.translate(look.origin);
        painter.scale(look.scale, look.scale);
        paint(painter);
    }
    kept.push_back({look, std::move(image), round});
    return kept.back().image;
}

void BoxedTextImages::next_round()
{
    std::erase_if(kept, [this](const Entry& entry) { return entry.used < round; });
    ++round;
}

}  // namespace quorvane
