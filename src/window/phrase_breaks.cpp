// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/phrase_breaks.h"

#include <QRegularExpression>

namespace quorvane {

namespace {

// Turns chosen single spaces into no-break spaces, so that wrapping keeps an operator with what
// follows it, a relation with both sides and a number with its unit.
bool is_operator(QStringView token)
{
    static const QStringList operators{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("−"),
                                       QStringLiteral("*"), QStringLiteral("×"), QStringLiteral("·"),
                                       QStringLiteral("="), QStringLiteral("≈")};
    return operators.contains(token);
}

bool is_relation(QStringView token)
{
    return token == u"=" || token == u"≈";
}

// A unit after a number, perhaps closing a clause: «s», «%,», «rad/s)».
bool is_unit_after(QStringView before, QStringView token)
{
    static const QRegularExpression unit(QStringLiteral("^(s|ms|%|rad/s|Hz|dB|°)[,;.)]?$"));
    // Only the last character of the word before is checked, so "x2 s" is glued as well as "2 s".
    return !before.isEmpty() && before.back().isDigit() && unit.match(token.toString()).hasMatch();
}

}  // namespace

QString with_phrases_glued(const QString& line)
{
    QString glued = line;
    // Starting at 1 and stopping before the last character keeps both neighbours in range, also
    // for an empty line.
    for (qsizetype i = 1; i + 1 < line.size(); ++i) {
        if (line[i] != u' ' || line[i - 1] == u' ' || line[i + 1] == u' ') {
            continue;  // only a single space between two words
        }
        // Words are cut from `line`, not `glued`, so spaces already replaced still separate them.
        qsizetype begin = i - 1;
        while (begin > 0 && line[begin - 1] != u' ') {
            --begin;
        }
        qsizetype end = i + 1;
        while (end < line.size() && line[end] != u' ') {
            ++end;
        }
        const QStringView before = QStringView(line).mid(begin, i - begin);
        const QStringView after = QStringView(line).mid(i + 1, end - i - 1);
        // In "a + b" only the space after "+" is glued, leaving a break possible before it; in "T
        // = 2 s" all three are.
        if (is_operator(before) || is_relation(after) || is_unit_after(before, after)) {
            glued[i] = QChar::Nbsp;
        }
    }
    return glued;
}

}  // namespace quorvane
