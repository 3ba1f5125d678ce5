// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/boxed_text_images.h"

#include "plot/device_image.h"

#include <QPainter>

#include <algorithm>

namespace quorvane {

const QImage& BoxedTextImages::get(const Look& look, const std::function<void(QPainter&)>& paint)
{
    for (Entry& entry : kept) {
        if (entry.look == look) {
            entry.used = round;
            return entry.image;
        }
    }
    QImage image = painted_device_image(DevicePixels{QPoint(), look.size, look.origin}, look.scale, look.dpi,
                                        look.hints, paint);
    // Resizing the window replots without a new round, at a new place each time: only the
    // latest few images stay.
    if (kept.size() >= most_kept) {
        kept.erase(kept.begin());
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
