// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/brief_labels.h"

#include <QStringList>

#include <algorithm>

namespace quorvane {

// Splits the labels into parts, finds the positions where some label departs from the first, and
// rebuilds each label from those positions, in input order.
std::vector<QString> brief_labels(const std::vector<QString>& labels)
{
    // parts.front() below needs at least one label.
    if (labels.empty()) {
        return {};
    }
    const QString separator = QStringLiteral(", ");
    std::vector<QStringList> parts;
    for (const QString& label : labels) {
        parts.push_back(label.split(separator));
    }
    const qsizetype count = parts.front().size();
    // Equal counts keep p[i] in range for every label below.
    if (std::any_of(parts.begin(), parts.end(), [count](const QStringList& p) { return p.size() != count; })) {
        return labels;
    }
    std::vector<qsizetype> kept;
    for (qsizetype i = 0; i < count; ++i) {
        // Comparing with the first label is enough: "a=1, b=2" and "a=3, b=2" keep position 0,
        // giving "a=1" and "a=3".
        if (std::any_of(parts.begin(), parts.end(), [&](const QStringList& p) { return p[i] != parts.front()[i]; })) {
            kept.push_back(i);
        }
    }
    // Identical labels would otherwise come out empty; position 0 exists because split yields at
    // least one part.
    if (kept.empty()) {
        kept.push_back(0);
    }
    std::vector<QString> brief;
    for (const QStringList& p : parts) {
        QStringList shown;
        for (const qsizetype i : kept) {
            shown << p[i];
        }
        brief.push_back(shown.join(separator));
    }
    return brief;
}

}  // namespace quorvane
