// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvane {

/// Whether writing into a FIFO waits for a program to read it: a script may start its reader
/// after the writer, while a window must never hang on a pipe nobody reads.
enum class ReaderWait { wait, refuse };

/// Writes `bytes` to `path` through a temporary file renamed over it, so an existing file
/// is either replaced whole or left untouched. An existing target that is not a regular
/// file (a FIFO, a device, /dev/stdout) is written in place as a stream instead, and a
/// folder is refused. Returns the error ("cannot write PATH: why").
[[nodiscard]] std::optional<QString> write_atomically(const QString& path, const QByteArray& bytes,
                                                      ReaderWait reader = ReaderWait::wait);

/// Writes `bytes` to standard output and flushes it; returns the error of a full or closed one.
[[nodiscard]] std::optional<QString> write_standard_output(const QByteArray& bytes);

/// Whether `a` and `b` name one existing file: the same canonical path, device and inode.
[[nodiscard]] bool same_file(const QString& a, const QString& b);

}  // namespace quorvane
