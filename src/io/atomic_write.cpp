// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/atomic_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvane {

namespace {

QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Pipes, terminals and devices (and the /dev and /proc names of file descriptors) are
// written into as they are: renaming a temporary file over them would replace them.
bool is_stream(const QString& path)
{
#ifndef Q_OS_UNIX
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
#else
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0) {
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return !S_ISREG(status.st_mode) || absolute.startsWith(u"/dev/") || absolute.startsWith(u"/proc/");
#endif
}

// Why a write failed: a full disk shows in a flush, which Qt reports without its reason.
QString reason_of(const QFileDevice& file, int error)
{
    const QString reason = file.errorString();
    if ((reason.isEmpty() || reason == QLatin1String("Unknown error")) && error != 0) {
        return QString::fromLocal8Bit(std::strerror(error));
    }
    return reason;
}

// Opens the stream at `path` for writing in `file`; with ReaderWait::refuse a FIFO with no
// reader is refused at once instead of waited on.
std::optional<QString> open_stream(const QString& path, QFile& file, ReaderWait reader)
{
#ifdef Q_OS_UNIX
    if (reader == ReaderWait::refuse) {
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            const int error = errno;
            return failure(path, error == ENXIO ? QStringLiteral("no program is reading from it")
                                                : QString::fromLocal8Bit(std::strerror(error)));
        }
        // Open now, with a reader: the data itself is written as to any stream.
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        if (!file.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(descriptor);
            return failure(path, file.errorString());
        }
        return std::nullopt;
    }
#endif
    (void)reader;
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return failure(path, file.errorString());
    }
    return std::nullopt;
}

#ifdef Q_OS_UNIX
// The descriptor a name of this process's own open files stands for: /dev/stdout, /dev/stderr,
// /dev/fd/N and /proc/self/fd/N. Opened afresh, such a name would truncate the file the shell
// appends standard output to, and write over what comes after.
std::optional<int> own_descriptor(const QString& path)
{
    const QString name = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (name == u"/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (name == u"/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const QString& prefix : {QStringLiteral("/dev/fd/"), QStringLiteral("/proc/self/fd/")}) {
        if (name.startsWith(prefix)) {
            bool number = false;
            const int descriptor = name.mid(prefix.size()).toInt(&number);
            if (number && descriptor >= 0) {
                return descriptor;
            }
        }
    }
    return std::nullopt;
}

// Writes through an open descriptor, at its offset, as the shell opened it (appending, say).
std::optional<QString> write_descriptor(const QString& path, int descriptor, const QByteArray& bytes)
{
    if (::fcntl(descriptor, F_GETFD) < 0) {
        return failure(path, QStringLiteral("no such file descriptor is open"));
    }
    if (descriptor == STDOUT_FILENO) {
        std::fflush(stdout);  // what was printed before goes first
    }
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, std::size_t(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return failure(path, QString::fromLocal8Bit(std::strerror(written < 0 ? errno : EIO)));
        }
        data += written;
        left -= written;
    }
    return std::nullopt;
}

// Gives the file about to replace `path` the owner and the permissions of the one there, as
// far as this process may: a file someone else owns stays theirs, a read-only one read-only.
void keep_owner_and_mode(const QString& path, int descriptor)
{
    struct stat status {};
    if (descriptor < 0 || ::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return;
    }
    // The owner first: changing it can clear the set-user and set-group bits.
    if (::fchown(descriptor, status.st_uid, status.st_gid) != 0) {
        (void)::fchown(descriptor, uid_t(-1), status.st_gid);  // the group alone, where allowed
    }
    (void)::fchmod(descriptor, status.st_mode & 07777);
}
#endif

std::optional<QString> write_stream(const QString& path, const QByteArray& bytes, ReaderWait reader)
{
    QFile file;
    if (std::optional<QString> error = open_stream(path, file, reader)) {
        return error;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return failure(path, file.errorString());
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        return failure(path, file.errorString());
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> write_atomically(const QString& path, const QByteArray& bytes, ReaderWait reader)
{
    if (path.isEmpty()) {
        return failure(path, QStringLiteral("the file name is empty"));
    }
    if (QFileInfo(path).isDir()) {
        return failure(path, QStringLiteral("it is a folder"));
    }
#ifdef Q_OS_UNIX
    if (const std::optional<int> descriptor = own_descriptor(path)) {
        return write_descriptor(path, *descriptor, bytes);
    }
    // A name that cannot be followed (a loop of links, say) is not replaced by a file.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 && errno != ENOENT && errno != ENOTDIR) {
        return failure(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
#endif
    if (is_stream(path)) {
        return write_stream(path, bytes, reader);
    }
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists()) {
        return failure(path, QStringLiteral("the folder does not exist"));
    }
    if (!folder.isDir()) {
        return failure(path, QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder.fileName())));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The new file is made beside the old one: a writable file in a folder that is not
        // writable cannot be replaced, and the folder is what to name.
        if (!folder.isWritable()) {
            return failure(path, QStringLiteral("the folder %1 is not writable")
                                     .arg(QDir::toNativeSeparators(folder.absoluteFilePath())));
        }
        return failure(path, file.errorString());
    }
    // A failure leaves the file there as it was: said so, for one that is there.
    const QString unchanged = QFileInfo::exists(path) ? QStringLiteral("; the file there is unchanged") : QString();
    errno = 0;
    // The flush too: QSaveFile's commit() misses a full disk met while writing out its buffer,
    // and would put the short file in place of the whole one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = reason_of(file, errno);
        file.cancelWriting();
        return failure(path, reason + unchanged);
    }
#ifdef Q_OS_UNIX
    keep_owner_and_mode(path, file.handle());
#endif
    errno = 0;
    if (!file.commit()) {
        return failure(path, reason_of(file, errno) + unchanged);
    }
    return std::nullopt;
}

std::optional<QString> write_standard_output(const QByteArray& bytes)
{
    errno = 0;
    const std::size_t written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    if (written != std::size_t(bytes.size()) || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int error = errno;
        return QStringLiteral("cannot write standard output: %1")
            .arg(error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("write error"));
    }
    return std::nullopt;
}

bool same_file(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const QString canonical_a = QFileInfo(a).canonicalFilePath();
    if (!canonical_a.isEmpty() && canonical_a == QFileInfo(b).canonicalFilePath()) {
        return true;
    }
#ifndef Q_OS_UNIX
    return false;
#else
    struct stat status_a {};
    struct stat status_b {};
    if (::stat(QFile::encodeName(a).constData(), &status_a) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &status_b) != 0) {
        return false;
    }
    // Hard links and other names of one file share the device and the inode.
    return status_a.st_ino != 0 && status_a.st_dev == status_b.st_dev && status_a.st_ino == status_b.st_ino;
#endif
}

}  // namespace quorvane
