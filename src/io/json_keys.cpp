// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/json_keys.h"

#include <QSet>

#include <vector>

namespace quorvane {

namespace {

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Decodes the string whose opening quote is at `at`; leaves `at` past its closing quote.
// Escapes are decoded so that "a" and "\u0061" count as one key.
QString read_string(const QByteArray& bytes, qsizetype& at)
{
    QByteArray utf8;
    QString text;
    ++at;
    while (at < bytes.size() && bytes[at] != '"') {
        if (bytes[at] != '\\') {
            utf8 += bytes[at++];
            continue;
        }
        text += QString::fromUtf8(utf8);
        utf8.clear();
        const char escaped = at + 1 < bytes.size() ? bytes[at + 1] : '\\';
        at += 2;
        switch (escaped) {
        case 'b': text += u'\b'; break;
        case 'f': text += u'\f'; break;
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case 'u': {
            char16_t unit = 0;
            for (int i = 0; i < 4 && at < bytes.size(); ++i) {
                unit = char16_t(unit * 16 + hex_digit(bytes[at++]));
            }
            text += QChar(unit);
            break;
        }
        default: text += QLatin1Char(escaped); break;
        }
    }
    ++at;
    return text + QString::fromUtf8(utf8);
}

// Leaves `at` past the closing quote of the string whose opening quote is at `at`.
void skip_string(const QByteArray& bytes, qsizetype& at)
{
    for (++at; at < bytes.size() && bytes[at] != '"'; ++at) {
        if (bytes[at] == '\\') ++at;
    }
    ++at;
}

struct Container {
    bool object = false;
    bool expecting_key = false;
    QSet<QString> keys;
};

}  // namespace

std::optional<RepeatedKey> first_repeated_key(const QByteArray& bytes)
{
    std::vector<Container> open;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const char c = bytes[at];
        if (c == '{' || c == '[') {
            open.push_back({c == '{', c == '{', {}});
            ++at;
        } else if (c == '}' || c == ']') {
            if (!open.empty()) open.pop_back();
            ++at;
        } else if (c == ',') {
            if (!open.empty() && open.back().object) open.back().expecting_key = true;
            ++at;
        } else if (c == '"' && (open.empty() || !open.back().expecting_key)) {
            skip_string(bytes, at);  // a value
        } else if (c == '"') {
            const qsizetype start = at;
            const QString key = read_string(bytes, at);
            open.back().expecting_key = false;
            if (open.back().keys.contains(key)) {
                return RepeatedKey{key, start};
            }
            open.back().keys.insert(key);
        } else {
            ++at;  // white space, ':', numbers and literals
        }
    }
    return std::nullopt;
}

}  // namespace quorvane
