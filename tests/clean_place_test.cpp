// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the readout has a place clear of every text is found without trying every place:
// it must say what the search that tries them all (readout_free_places) finds.
#include "plot/readout_places.h"

#include <gtest/gtest.h>

#include <random>

namespace quorvane {
namespace {

bool covers_any(const std::vector<QRectF>& texts, const QRectF& place)
{
    return std::any_of(texts.begin(), texts.end(), [&place](const QRectF& text) { return place.intersects(text); });
}

TEST(CleanPlace, ExistsWhereTheFullSearchFindsOne)
{
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const QRectF box(60.0, 40.0, 520.0, 600.0);
    int found = 0;
    for (int room_number = 0; room_number < 400; ++room_number) {
        ReadoutRoom room;
        room.box = box;
        room.canvas = QRectF(0.0, 0.0, 633.0, 719.0);
        room.title = QRectF(200.0, 8.0, 240.0, 22.0);
        const auto rect_in_box = [&](double most_width, double most_height) {
            const double width = 10.0 + unit(random) * most_width;
            const double height = 8.0 + unit(random) * most_height;
            return QRectF(box.left() + unit(random) * (box.width() - width),
                          box.top() + unit(random) * (box.height() - height), width, height);
        };
        const int texts = 5 + int(unit(random) * 40.0);
        for (int i = 0; i < texts; ++i) {
            room.texts.push_back(rect_in_box(160.0, 60.0));
        }
        if (unit(random) < 0.5) {
            room.boxed.push_back(rect_in_box(220.0, 30.0));
        }
        if (unit(random) < 0.7) {
            room.legend = rect_in_box(200.0, 140.0);
        }
        const QSizeF size(60.0 + unit(random) * 160.0, 30.0 + unit(random) * 120.0);
        const double inset = 4.0;
        // The full search puts the place over the fewest texts first.
        const std::vector<QRectF> places = readout_free_places(room, size, inset, 1);
        const bool expected = !places.empty() && !covers_any(room.texts, places.front());
        const bool exists = clean_place_exists(room, size, inset, QRectF());
        EXPECT_EQ(exists, expected) << room_number;
        found += exists ? 1 : 0;
    }
    // The table holds rooms of both kinds.
    EXPECT_GT(found, 40);
    EXPECT_LT(found, 360);
}

}  // namespace
}  // namespace quorvane
