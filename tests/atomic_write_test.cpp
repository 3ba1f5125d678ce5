// SPDX-License-Identifier: GPL-3.0-or-later
// What writing a file must never do: leave a short file in place of a whole one, replace the
// file the shell sends standard output to, hand another user's file to whoever ran the
// program, or turn a name that cannot be followed into a file.
#include "io/atomic_write.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {
namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Files may grow to `limit` bytes while it lives: a write past it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &before);
        old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = before;
        lower.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, old_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before{};
    void (*old_handler)(int) = nullptr;
};

class FailedWrite : public ::testing::TestWithParam<int> {};

// A small file is written out of the buffer only when committed, where the failure used to be
// missed; a large one fails while written.
TEST_P(FailedWrite, ReportsItAndLeavesTheOldFileWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lesson.json"));
    put(path, "OLD CONTENT");
    std::optional<QString> error;
    {
        const FileSizeLimit limit(64);
        error = write_atomically(path, QByteArray(GetParam(), 'x'));
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("lesson.json"))) << error->toStdString();
    EXPECT_TRUE(error->endsWith(QStringLiteral("; the file there is unchanged"))) << error->toStdString();
    EXPECT_EQ(contents(path), QByteArray("OLD CONTENT"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("lesson.json")});
}

INSTANTIATE_TEST_SUITE_P(Sizes, FailedWrite, ::testing::Values(100, 4000, 200000));

// As `cmd --out /dev/stdout >> log` must: the log keeps what it held, and the same file gets
// the new bytes after it.
TEST(OwnDescriptor, IsWrittenThroughAtItsOffsetNotReplaced)
{
    QTemporaryDir folder;
    for (const char* form : {"/dev/fd/%1", "/proc/self/fd/%1"}) {
        SCOPED_TRACE(form);
        const QString log = folder.filePath(QStringLiteral("log.txt"));
        put(log, "existing\n");
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &before), 0);
        const int descriptor = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND);
        ASSERT_GE(descriptor, 0);
        EXPECT_EQ(write_atomically(QString::fromLatin1(form).arg(descriptor), "new\n"), std::nullopt);
        ::close(descriptor);
        EXPECT_EQ(contents(log), QByteArray("existing\nnew\n"));
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_TRUE(write_atomically(QStringLiteral("/dev/fd/987"), "x").has_value());
}

TEST(Overwrite, KeepsTheFilesPermissionsAndOwner)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shared.csv"));
    put(path, "old");
    const QByteArray native = QFile::encodeName(path);
    const bool root = ::geteuid() == 0;
    // Only root may replace a file it may not write (QSaveFile refuses to for others).
    const mode_t mode = root ? 0440 : 0604;
    ASSERT_EQ(::chmod(native.constData(), mode), 0);
    constexpr uid_t nobody = 65534;
    if (root) {
        ASSERT_EQ(::chown(native.constData(), nobody, nobody), 0);
    }
    EXPECT_EQ(write_atomically(path, "new"), std::nullopt);
    EXPECT_EQ(contents(path), QByteArray("new"));
    struct stat status {};
    ASSERT_EQ(::stat(native.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode);
    if (root) {
        EXPECT_EQ(status.st_uid, nobody);
        EXPECT_EQ(status.st_gid, nobody);
    }
}

// A file that may be written in a folder that may not: the file is replaced through a new one
// beside it, so the folder is what stands in the way, and what the message names.
TEST(Overwrite, NamesAFolderThatIsNotWritable)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write in any folder";
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data.csv"));
    put(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);
    const std::optional<QString> error = write_atomically(path, "new");
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("is not writable"))) << error->toStdString();
    EXPECT_EQ(contents(path), QByteArray("old"));
}

TEST(Overwrite, RefusesALoopOfLinksAndLeavesTheLinks)
{
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("loop1.csv"));
    const QString second = folder.filePath(QStringLiteral("loop2.csv"));
    ASSERT_EQ(::symlink(QFile::encodeName(second).constData(), QFile::encodeName(first).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const std::optional<QString> error = write_atomically(first, "data");
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("loop1.csv"))) << error->toStdString();
    EXPECT_TRUE(QFileInfo(first).isSymLink());
    EXPECT_TRUE(QFileInfo(second).isSymLink());
}

}  // namespace
}  // namespace quorvane
