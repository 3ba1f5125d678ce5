// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/wrapping_button.h"

#include "window/cached_text_label.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace quorvane {

WrappingButton::WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // A fixed height would hold it to one line, and a layout would never make it narrower
    // than one line, so never ask for the second, unless it may shrink.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    policy.setVerticalPolicy(QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize WrappingButton::size_around(const QStringList& lines) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, lines.join(u'\n'));
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this);
}

QStringList WrappingButton::lines_in(int width) const
{
    const QString caption = text();
    // The room the style leaves a caption: measured on a wide one, which no minimum widens.
    const QString wide(200, u'x');
    const int frame = size_around({wide}).width() - fontMetrics().size(Qt::TextShowMnemonic, wide).width();
    const QFontMetrics metrics = fontMetrics();
    return broken_at_spaces(caption, width - frame,
                            [&metrics](const QString& line) { return metrics.size(Qt::TextShowMnemonic, line).width(); });
}

QString WrappingButton::shown_text() const
{
    return lines_in(width()).join(u'\n');
}

QSize WrappingButton::minimumSizeHint() const
{
    // As narrow as the widest word allows, every word on a line of its own.
    QStringList words = text().split(u' ', Qt::SkipEmptyParts);
    const QFontMetrics metrics = fontMetrics();
    const auto widest = std::max_element(words.begin(), words.end(), [&metrics](const QString& a, const QString& b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
    });
    const QSize one_line = QPushButton::minimumSizeHint();
    if (widest == words.end()) {
        return one_line;
    }
    return QSize(std::min(one_line.width(), size_around({*widest}).width()), one_line.height());
}

int WrappingButton::heightForWidth(int width) const
{
    return std::max(size_around(lines_in(width)).height(), sizeHint().height());
}

void WrappingButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shown_text();
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace quorvane
