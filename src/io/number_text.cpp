// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace quorvane {

QString shortest_text(double value)
{
    // Without a precision, to_chars gives the shortest text that parses back to the same double.
    std::array<char, 64> buffer{};
    // The longest result is 24 characters, as in -1.7976931348623157e+308, so the buffer cannot
    // overflow and the error code needs no check.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString json_string(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            quoted += u'\\';
            quoted += c;
        } else if (c.unicode() < 0x20) {
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            quoted += c;
        }
    }
    return quoted + u'"';
}

QString escape_controls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Besides the controls, the invisible characters that reorder or break what a reader
        // sees: direction overrides and other format characters, line and paragraph separators.
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Other_Format &&
            category != QChar::Separator_Line && category != QChar::Separator_Paragraph) {
            out += c;
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\t') {
            out += QStringLiteral("\\t");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else {
            out += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
        }
    }
    return out;
}

namespace {

// A text over 60 characters becomes 40 + 1 + 12 = 53, so shortening never makes it longer.
constexpr qsizetype longest = 60;
constexpr qsizetype head = 40;
constexpr qsizetype tail = 12;

}  // namespace

QString elided_middle(const QString& text)
{
    if (text.size() <= longest) {
        return text;
    }
    return text.left(head) + u'…' + text.right(tail);
}

QString readable_message(const QString& text)
{
    // Escaping comes first so that lengths are measured on what is shown; it adds no quotes, so
    // the pairing below is unaffected.
    const QString escaped = escape_controls(text);
    QString out;
    out.reserve(std::min(escaped.size(), qsizetype(4096)));
    // Everything before `done` is already in `out`; short quoted parts are not copied on the spot
    // but go along with the next copy or the last one.
    qsizetype done = 0;
    for (qsizetype open = escaped.indexOf(u'"'); open >= 0;) {
        const qsizetype close = escaped.indexOf(u'"', open + 1);
        if (close < 0) {
            break;
        }
        // With quotes at 10 and 111 the part holds 100 characters: the copy runs through index 50,
        // then comes the ellipsis, then 99 to 111, the last 12 characters and the closing quote.
        if (close - open - 1 > longest) {
            out += QStringView(escaped).mid(done, open + 1 + head - done);
            out += u'…';
            out += QStringView(escaped).mid(close - tail, tail + 1);
            done = close + 1;
        }
        open = escaped.indexOf(u'"', close + 1);
    }
    out += QStringView(escaped).mid(done);
    return out;
}

}  // namespace quorvane
