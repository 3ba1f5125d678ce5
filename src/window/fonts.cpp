// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace quorvane {

QFont sans_font(int points, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"), points);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont monospace_font(int points)
{
    QFont font(QStringLiteral("Consolas"), points);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(points);
    }
    return font;
}

}  // namespace quorvane
