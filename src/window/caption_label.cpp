// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/caption_label.h"

#include <QHash>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <limits>
#include <vector>

namespace quorvane {

namespace {

// Everything besides the text that QLabel sizes a plain text with.
// The font by its description, not a QFont: sizes may outlive the application's fonts.
struct Measure {
    QString font;
    int dpi_x = 0;
    int dpi_y = 0;
    QMargins contents;
    int margin = 0;
    int indent = 0;
    int alignment = 0;
    int frame = 0;
    bool wraps = true;
    QSize minimum;
    int maximum_width = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool groups_kept = false;
    bool operator==(const Measure& other) const = default;
};

// What a width asks: a height for that width, or (hints_width) the size hint and minimum size hint.
constexpr int hints_width = std::numeric_limits<int>::min();

struct Remembered {
    Measure measure;
    int width = 0;
    QSize size;          // the height is the answer to a height-for-width question
    QSize minimum_hint;  // with `hints_width` only
};

// Beyond this many sizes, all are forgotten: the panel's captions need a few dozen.
constexpr std::size_t kept_sizes = 512;

struct Memory {
    QHash<QString, std::vector<Remembered>> by_text;
    std::size_t count = 0;

    const Remembered* find(const QString& text, const Measure& measure, int width) const
    {
        const auto found = by_text.constFind(text);
        if (found == by_text.cend()) {
            return nullptr;
        }
        for (const Remembered& entry : *found) {
            if (entry.width == width && entry.measure == measure) {
                return &entry;
            }
        }
        return nullptr;
    }

    void keep(const QString& text, Remembered entry)
    {
        if (count >= kept_sizes) {
            by_text.clear();
            count = 0;
        }
        by_text[text].push_back(std::move(entry));
        ++count;
    }
};

Memory& memory()
{
    static Memory kept;
    return kept;
}

}  // namespace

CaptionLabel::CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

namespace {

// Whether QLabel would size `label` from its plain text alone (no text control, picture or
// mnemonic), so that the measure above says all. A picture replaces the text.
bool plain_text(const QLabel& label)
{
    const QString& text = label.text();
    const bool rich =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    const Qt::TextInteractionFlags controlled =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    return !rich && !text.isEmpty() && !(label.textInteractionFlags() & controlled) && !text.contains(u'&');
}

Measure measure_of(const QLabel& label)
{
    return {label.font().key(),
            label.logicalDpiX(),
            label.logicalDpiY(),
            label.contentsMargins(),
            label.margin(),
            label.indent(),
            int(label.alignment()),
            label.frameWidth(),
            label.wordWrap(),
            label.minimumSize(),
            label.maximumWidth(),
            label.layoutDirection()};
}

}  // namespace

std::pair<QSize, QSize> CaptionLabel::qlabel_hints(bool& fresh) const
{
    fresh = !hints_asked;
    hints_asked = true;
    const QSize minimum_hint = QLabel::minimumSizeHint();
    return {QLabel::sizeHint(), minimum_hint};
}

std::pair<QSize, QSize> CaptionLabel::hints() const
{
    ensurePolished();  // as QLabel does first: polishing may change the font
    bool fresh = false;
    if (!plain_text(*this)) {
        return qlabel_hints(fresh);
    }
    const Measure measure = measure_of(*this);
    if (const Remembered* entry = memory().find(text(), measure, hints_width)) {
        return {entry->size, entry->minimum_hint};
    }
    const std::pair<QSize, QSize> measured = qlabel_hints(fresh);
    if (fresh) {
        memory().keep(text(), {measure, hints_width, measured.first, measured.second});
    }
    return measured;
}

QSize CaptionLabel::sizeHint() const
{
    return hints().first;
}

QSize CaptionLabel::minimumSizeHint() const
{
    return hints().second;
}

int CaptionLabel::heightForWidth(int width) const
{
    if (!plain_text(*this)) {
        return QLabel::heightForWidth(width);
    }
    Measure measure = measure_of(*this);
    measure.groups_kept = groups_kept;
    if (const Remembered* entry = memory().find(text(), measure, width)) {
        return entry->size.height();
    }
    const int height = measured_height(width);
    memory().keep(text(), {measure, width, QSize(width, height), QSize()});
    return height;
}

void CaptionLabel::keep_groups_together(bool keep)
{
    if (keep != groups_kept) {
        groups_kept = keep;
        updateGeometry();
        update();
    }
}

namespace {

// Whether the lines of `text` laid out `width` px wide each fit: none is broken inside a word.
bool fits_unbroken(const QFontMetrics& metrics, const QString& text, int width)
{
    const QStringList pieces = text.split(u' ');
    return std::all_of(pieces.begin(), pieces.end(),
                       [&](const QString& piece) { return metrics.horizontalAdvance(piece) <= width; });
}

// `text` with the spaces inside parentheses non-breaking, and the one before a parenthesised
// symbol with no space in it: a group stays whole, and a symbol stays with its name.
QString with_groups_kept(const QString& text)
{
    QString kept = text;
    int depth = 0;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QChar c = kept[i];
        if (c == u'(') {
            const qsizetype close = kept.indexOf(u')', i);
            const bool symbol = close > i && !kept.mid(i, close - i).contains(u' ');
            if (depth == 0 && symbol && i > 0 && kept[i - 1] == u' ') {
                kept[i - 1] = QChar::Nbsp;
            }
            ++depth;
        } else if (c == u')') {
            depth = std::max(0, depth - 1);
        } else if (c == u' ' && depth > 0) {
            kept[i] = QChar::Nbsp;
        }
    }
    return kept;
}

}  // namespace

QString CaptionLabel::laid_out_text(int width) const
{
    const QString& shown = text();
    if (!groups_kept || !plain_text(*this) || frameWidth() != 0 || margin() != 0 || indent() > 0) {
        return shown;
    }
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(shown) <= width) {
        return shown;
    }
    const QString kept = with_groups_kept(shown);
    // A group wider than the label would be cut: then the text breaks where QLabel breaks it.
    return kept != shown && fits_unbroken(metrics, kept, width) ? kept : shown;
}

int CaptionLabel::measured_height(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const QString laid_out = laid_out_text(inner);
    if (laid_out == text()) {
        return QLabel::heightForWidth(width);
    }
    // Without centring, as QLabel measures: centring rounds half pixels.
    const int flags = int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextWordWrap;
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, inner, 2000), flags, laid_out);
    return std::max(bounds.height() + margins.top() + margins.bottom(), minimumHeight());
}

void CaptionLabel::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    const QString laid_out = laid_out_text(area.width());
    if (laid_out == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextWordWrap |
                      (layoutDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), laid_out, foregroundRole());
}

std::size_t CaptionLabel::remembered_sizes()
{
    return memory().count;
}

}  // namespace quorvane
