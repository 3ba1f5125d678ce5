// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/caption_label.h"

#include <QHash>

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
    const Measure measure = measure_of(*this);
    if (const Remembered* entry = memory().find(text(), measure, width)) {
        return entry->size.height();
    }
    const int height = QLabel::heightForWidth(width);
    memory().keep(text(), {measure, width, QSize(width, height), QSize()});
    return height;
}

std::size_t CaptionLabel::remembered_sizes()
{
    return memory().count;
}

}  // namespace quorvane
