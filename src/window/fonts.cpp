// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QVariant>
#include <QWidget>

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
        font.setStyleHint(QFont::Monospace, QFont::PreferNoShaping);
        if (QFontInfo(font).fixedPitch()) {
            return font;
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    return font;
}

namespace {

// Where a widget keeps the point size it had before any scaling.
constexpr char unscaled_size[] = "quorvane_unscaled_point_size";

void scale_font(QWidget* widget, double factor)
{
    QVariant unscaled = widget->property(unscaled_size);
    if (!unscaled.isValid()) {
        if (factor == 1.0 || widget->font().pointSizeF() <= 0.0) {
            return;
        }
        unscaled = widget->font().pointSizeF();
        widget->setProperty(unscaled_size, unscaled);
    }
    QFont font = widget->font();
    font.setPointSizeF(unscaled.toDouble() * factor);
    widget->setFont(font);
}

}  // namespace

void keep_unscaled_font(QWidget* widget)
{
    if (!widget->property(unscaled_size).isValid() && widget->font().pointSizeF() > 0.0) {
        widget->setProperty(unscaled_size, widget->font().pointSizeF());
    }
}

void scale_fonts(QWidget* root, double factor)
{
    scale_font(root, factor);
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->testAttribute(Qt::WA_SetFont) && !widget->isWindow()) {
            scale_font(widget, factor);
        }
    }
}

}  // namespace quorvane
