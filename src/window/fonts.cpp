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
    // Font substitution may hand back a face Qt does not report as fixed pitch,
    // so try known monospaced faces in turn until one really is.
    for (const char* family : {"Consolas", "Menlo", "DejaVu Sans Mono", "Liberation Mono"}) {
        QFont font(QString::fromLatin1(family), points);
        font.setStyleHint(QFont::Monospace);
        if (QFontInfo(font).fixedPitch()) {
            return font;
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    return font;
}

}  // namespace quorvane
