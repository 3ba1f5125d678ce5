// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/file_kind.h"

#include <QFileInfo>

#include <utility>

namespace quorvane {

namespace {

// Extensions of the files this program writes, and what each one is.
const std::pair<const char*, const char*> known_extensions[]{
    {"png", "PNG"}, {"svg", "SVG"}, {"pdf", "PDF"}, {"jpg", "JPEG"}, {"jpeg", "JPEG"}, {"csv", "CSV"}, {"json", "JSON"},
    {"gif", "GIF"}};

}  // namespace

// Looks only at what follows the last dot, so "plot.svg.PNG" is "PNG".
QString extension_kind(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto& [extension, kind] : known_extensions) {
        if (suffix == QLatin1String(extension)) {
            return QLatin1String(kind);
        }
    }
    return {};
}

// Compares kinds, not extensions: "a.jpg" and "a.jpeg" both suit a writer of "JPEG". An unknown or
// absent extension is accepted, since it claims nothing that `kind` could contradict; "a.txt"
// therefore gives an empty string.
QString extension_mismatch(const QString& path, const QString& kind, const QString& writer)
{
    const QString named = extension_kind(path);
    return named.isEmpty() || named == kind
               ? QString()
               : QStringLiteral("the extension says %1, but %2 writes %3").arg(named, writer, kind);
}

}  // namespace quorvane
