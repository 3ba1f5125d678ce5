// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/json_syntax.h"

#include "io/number_text.h"

#include <QList>

#include <cstring>
#include <vector>

namespace quorvane {

namespace {

// Finds the first of a set of common JSON mistakes and words it with its line and column. Scan
// walks the bytes once, with `at` as the shared cursor and `open` as the stack of unclosed objects
// and lists; strings and tokens go to helpers that move `at` past them when they find nothing
// wrong. No problem found does not mean the document is valid: a doubled comma, a misplaced colon
// or text after the outermost bracket is left to the real parser. number_problem checks the number
// grammar step by step so that each mistake gets its own advice.
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_hex_digit(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// What a number or a bare word is made of, so that "0x1" or "1.}" is seen whole.
bool in_token(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '+' ||
           c == '-';
}

// How to write `token` as a number, when it is not one as RFC 8259 writes numbers.
std::optional<QString> number_problem(const QByteArray& token)
{
    const QString decimal = QStringLiteral("numbers are decimal, as in 12, -0.5 or 1e-3");
    qsizetype at = token.startsWith('-') ? 1 : 0;
    // Moves `at` over a run of digits and returns its length; 0 means a required digit is missing.
    const auto digits = [&] {
        const qsizetype start = at;
        while (at < token.size() && is_digit(token[at])) ++at;
        return at - start;
    };
    if (token.startsWith('+')) return QStringLiteral("write it without the plus sign");
    // Tested after the optional minus, so "-.5" gets this advice as well as ".5".
    if (token.mid(at).startsWith('.')) return QStringLiteral("write a digit before the point, as in 0.5");
    const qsizetype first = at;
    const qsizetype whole = digits();
    if (whole == 0) return decimal;
    // A single zero is fine, as in 0.5, but "-07" has two whole digits starting with 0. `first`
    // lies after the minus for this test.
    if (whole > 1 && token[first] == '0') return QStringLiteral("write it without leading zeros, as in 7 or 0.7");
    if (at < token.size() && token[at] == '.') {
        ++at;
        if (digits() == 0) return QStringLiteral("write a digit after the point, as in 1.0, or no point");
    }
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
        if (digits() == 0) return QStringLiteral("write digits after the e, as in 1e5 or 1e-5");
    }
    // Whatever the grammar did not consume makes the token wrong: "0x1" stops at the x after one
    // digit.
    if (at < token.size()) return decimal;
    return std::nullopt;
}

// The character at `at` for a message: itself when it is plain ASCII, else its code point.
QString character_name(const QByteArray& bytes, qsizetype at)
{
    const uchar lead = uchar(bytes[at]);
    if (lead > 0x20 && lead < 0x7F) {
        return QStringLiteral("\"%1\"").arg(QLatin1Char(char(lead)));
    }
    // The lead byte tells how long the UTF-8 sequence is: 0xC3 of "é" gives 2 bytes, shown as
    // U+00E9. Bytes that do not decode show as U+FFFD.
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const QList<uint> code = QString::fromUtf8(bytes.mid(at, length)).toUcs4();
    return QStringLiteral("U+%1").arg(uint(code.isEmpty() ? 0xFFFD : code.front()), 4, 16, QLatin1Char('0')).toUpper();
}

// A bracket not yet closed; its offset lets a later message say where it was opened.
struct Open {
    char bracket = '{';
    qsizetype offset = 0;
    bool expecting_key = false;  // an object before its next key
};

// Serves one scan: problem resets `at` but not `open`. It refers to the caller's bytes, which must
// outlive it.
class Scan {
public:
    explicit Scan(const QByteArray& bytes) : bytes(bytes) {}

    std::optional<QString> problem()
    {
        at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;  // a byte order mark RFC 8259 lets a reader ignore
        while (at < bytes.size()) {
            const char c = bytes[at];
            // A colon is passed over like white space; key and value are told apart by
            // expecting_key alone.
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ':') {
                ++at;
            } else if (c == '{' || c == '[') {
                open.push_back({c, at, c == '{'});
                ++at;
            } else if (c == '}' || c == ']') {
                // True when the kinds differ, as for "[1}". A closing bracket with nothing open
                // passes here and ends the scan below.
                if (!open.empty() && (open.back().bracket == '{') != (c == '}')) {
                    return at_here(QStringLiteral("%1 where the %2 opened at %3 needs its %4")
                                       .arg(QString(QLatin1Char(c)), container(open.back()), place(open.back().offset),
                                            closing(open.back())));
                }
                if (!open.empty()) open.pop_back();
                ++at;
                if (open.empty()) return std::nullopt;  // the document's value ends; the parser judges the rest
            } else if (c == ',') {
                // After a comma the next string is a key in an object, but a value in a list.
                if (!open.empty()) open.back().expecting_key = open.back().bracket == '{';
                ++at;
            } else if (c == '"') {
                const bool key = !open.empty() && open.back().expecting_key;
                // Cleared at once so that in {"a":"b"} the second string is read as a value.
                if (key) open.back().expecting_key = false;
                if (std::optional<QString> found = string_problem(key)) return found;
            } else if (in_token(c)) {
                if (std::optional<QString> found = token_problem()) return found;
            } else if (c == '\'') {
                return at_here(QStringLiteral("a single quote; JSON keys and text go in double quotes, as in \"mode\""));
            } else {
                return at_here(QStringLiteral("unexpected %1; outside strings JSON has only { } [ ] : , numbers, "
                                              "true, false, null and white space")
                                   .arg(character_name(bytes, at)));
            }
        }
        // Reached with nothing open by empty input or a lone value such as 12. Otherwise the
        // innermost container is reported, with `at` at the end of the file.
        if (open.empty()) return std::nullopt;
        return at_here(QStringLiteral("the file ends before the %1 opened at %2 is closed; end it with %3")
                           .arg(container(open.back()), place(open.back().offset), closing(open.back())));
    }

private:
    QString place(qsizetype offset) const
    {
        // Counts from the start of the file each time, which is affordable because the scan stops
        // at its first problem.
        const auto [line, column] = line_and_column(bytes, offset);
        return QStringLiteral("line %1, column %2").arg(line).arg(column);
    }
    QString at_here(const QString& text) const { return at_offset(at, text); }
    QString at_offset(qsizetype offset, const QString& text) const
    {
        return QStringLiteral("not valid JSON at %1: %2").arg(place(offset), text);
    }
    static QString container(const Open& open)
    {
        return open.bracket == '{' ? QStringLiteral("object") : QStringLiteral("list");
    }
    static QString closing(const Open& open) { return open.bracket == '{' ? QStringLiteral("}") : QStringLiteral("]"); }

    // A number or one of the words true, false and null; leaves `at` past it.
    std::optional<QString> token_problem()
    {
        const qsizetype start = at;
        while (at < bytes.size() && in_token(bytes[at])) ++at;
        const QByteArray token = bytes.mid(start, at - start);
        // The caller has checked in_token for this byte, so the token is never empty.
        const char first = token[0];
        const QString shown = elided_middle(QString::fromLatin1(token));
        // The first character decides which advice fits: "1." is treated as a number, "True" as a
        // word.
        if (is_digit(first) || first == '-' || first == '+' || first == '.') {
            if (std::optional<QString> why = number_problem(token)) {
                return at_offset(start, QStringLiteral("%1 is not a JSON number; %2").arg(shown, *why));
            }
        } else if (token != "true" && token != "false" && token != "null") {
            return at_offset(start, QStringLiteral("%1 is not a JSON value; text goes in double quotes, and the only "
                                                   "words are true, false and null")
                                        .arg(shown));
        }
        return std::nullopt;
    }

    // The string whose opening quote is at `at`; leaves `at` past its closing quote. A key's
    // control characters are left to the key checks, which refuse every key that has one.
    std::optional<QString> string_problem(bool key)
    {
        const qsizetype start = at;
        for (++at; at < bytes.size(); ++at) {
            const uchar c = uchar(bytes[at]);
            if (c == '"') {
                ++at;
                return std::nullopt;
            }
            // A backslash as the very last byte skips this branch, and the string is then reported
            // as not closed.
            if (c == '\\' && at + 1 < bytes.size()) {
                const char escaped = bytes[at + 1];
                // The whole escape spans `at` to `at` + 5, so the bound is tested before the four
                // digits are read.
                const bool hex = escaped == 'u' && at + 5 < bytes.size() && is_hex_digit(bytes[at + 2]) &&
                                 is_hex_digit(bytes[at + 3]) && is_hex_digit(bytes[at + 4]) && is_hex_digit(bytes[at + 5]);
                if (escaped == 'u' && !hex) {
                    return at_here(QStringLiteral("\\u must be followed by four hex digits, as in \\u00e9"));
                }
                // strchr also matches the terminating zero of its list, so a zero byte has to be
                // refused separately.
                if (escaped != 'u' && (escaped == '\0' || std::strchr("\"\\/bfnrt", escaped) == nullptr)) {
                    const bool plain = uchar(escaped) > 0x20 && uchar(escaped) < 0x7F;
                    const QString shown = plain ? QStringLiteral("\\%1").arg(QLatin1Char(escaped))
                                                : QStringLiteral("\\ before ") + character_name(bytes, at + 1);
                    return at_here(QStringLiteral("the escape %1 is not allowed; allowed in a string: \\\" \\\\ \\/ "
                                                  "\\b \\f \\n \\r \\t and \\u with four hex digits")
                                       .arg(shown));
                }
                // Stops on the escape's last byte, and the loop's ++at then leaves it. This keeps
                // the quote in \" from ending the string.
                at += hex ? 5 : 1;
            } else if (c < 0x20 && !key) {
                return at_here(c == '\t'   ? QStringLiteral("a raw tab inside a string; write it as \\t")
                               : c == '\n' ? QStringLiteral("a raw line break inside a string; close the string "
                                                            "before it, or write it as \\n")
                                           : QStringLiteral("a raw control character U+%1 inside a string; write it "
                                                            "as \\u%1")
                                                 .arg(QString::number(c, 16).toUpper().rightJustified(4, u'0')));
            }
        }
        // Points the message at the opening quote; `at` has run to the end of the file, far from
        // the mistake.
        at = start;
        return at_here(QStringLiteral("the string that starts here is not closed; end it with \""));
    }

    const QByteArray& bytes;
    qsizetype at = 0;
    std::vector<Open> open;
};

}  // namespace

std::pair<int, int> line_and_column(const QByteArray& bytes, qsizetype offset)
{
    int line = 1;
    qsizetype line_start = 0;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    // Characters, as an editor counts them: a UTF-8 sequence's continuation bytes add none.
    int column = 1;
    for (qsizetype i = line_start; i < offset && i < bytes.size(); ++i) {
        column += (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80 ? 0 : 1;
    }
    return {line, column};
}

// Each call makes a fresh Scan, so no open brackets carry over from an earlier document.
std::optional<QString> json_syntax_problem(const QByteArray& bytes)
{
    return Scan(bytes).problem();
}

}  // namespace quorvane
