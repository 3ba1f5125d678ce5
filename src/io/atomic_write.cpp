// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/atomic_write.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace quorvane {

std::optional<QString> write_atomically(const QString& path, const QByteArray& bytes)
{
    const auto failure = [&path](const QString& reason) {
        return QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
    };
    if (QFileInfo(path).isDir()) {
        return failure(QStringLiteral("it is a folder"));
    }
    if (!QFileInfo(path).absoluteDir().exists()) {
        return failure(QStringLiteral("the folder does not exist"));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failure(file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(reason);
    }
    if (!file.commit()) {
        return failure(file.errorString());
    }
    return std::nullopt;
}

}  // namespace quorvane
