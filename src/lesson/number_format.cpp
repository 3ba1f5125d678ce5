// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/number_format.h"

#include <array>
#include <charconv>

namespace quorvane {

QString fixed(double value, int decimals)
{
    // to_chars rounds the exact binary value correctly; QString::number does not promise to.
    std::array<char, 512> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

}  // namespace quorvane
