#include "platform/filestamp.h"

#include "platform/files.h"
#include "testsupport/tavortest.h"

#include <QFile>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

class FileStampTest : public TavorTest {};

TEST_F(FileStampTest, AFileIsReadWithTheStampOfWhatWasRead)
{
    plat::createFolder("\\TavorData");
    const QString path = "\\TavorData\\file.txt";
    writeBytes(path, "1\r\n");
    const std::optional<plat::StampedBytes> read = plat::readStamped(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->bytes, QByteArray("1\r\n"));
    EXPECT_EQ(read->stamp, plat::fileStamp(path));
    EXPECT_EQ(read->stamp.size, 3);
    // A save puts a new file in its place.
    plat::writeFileAtomic(path, "2\r\n");
    EXPECT_NE(plat::readStamped(path)->stamp, read->stamp);
    EXPECT_EQ(plat::readStamped(host(path))->bytes, QByteArray("2\r\n"));
}

// Only a file that is not there is none; a pipe, a device or a folder in
// its place is a failed read, never waited on (the test would hang) and
// never taken for missing.
TEST_F(FileStampTest, WhatIsNoOrdinaryFileFailsAndIsNeverWaitedOn)
{
    plat::createFolder("\\TavorData");
    EXPECT_EQ(plat::readStamped("\\TavorData\\missing.txt"), std::nullopt);
    EXPECT_EQ(plat::readStamped("\\TavorData\\missing\\file.txt"), std::nullopt);
    EXPECT_EQ(plat::fileStamp("\\TavorData\\missing.txt"), std::nullopt);
    ASSERT_EQ(::mkfifo(QFile::encodeName(host("\\TavorData\\pipe.txt")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), host("\\TavorData\\zero.txt")));
    for (const char* path : {"\\TavorData\\pipe.txt", "\\TavorData\\zero.txt", "\\TavorData"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(plat::readStamped(QString::fromLatin1(path)), plat::PlatformError);
        EXPECT_THROW(plat::fileStamp(QString::fromLatin1(path)), plat::PlatformError);
    }
}

TEST_F(FileStampTest, AFolderStampChangesWithEverySaveIntoIt)
{
    plat::createFolder("\\TavorData");
    plat::createFolder("\\TavorData\\records");
    writeBytes("\\TavorData\\records\\a", "1");
    // The folder last changed long ago, so that the save below falls on
    // another tick of the file system's clock.
    const timespec old[2] = {{1577836800, 0}, {1577836800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(host("\\TavorData\\records")).constData(), old, 0), 0);
    const std::optional<plat::FileStamp> before = plat::folderStamp("\\TavorData\\records");
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(plat::folderStamp("\\TavorData\\records"), before);
    plat::writeFileAtomic("\\TavorData\\records\\a", "2");
    EXPECT_NE(plat::folderStamp("\\TavorData\\records"), before);
    EXPECT_THROW(plat::folderStamp("\\TavorData\\records\\a"), plat::PlatformError);
    EXPECT_EQ(plat::folderStamp("\\TavorData\\none"), std::nullopt);
}

// What another terminal added at a known file's end is read from the known
// end on, only when the file kept its file number (nothing replaced it), is
// longer and still holds its last known block; otherwise nothing is taken,
// and the caller reads the file whole.
TEST_F(FileStampTest, WhatWasAddedAtAKnownEndIsReadAloneOnlyWhenTheFileOnlyGrew)
{
    plat::createFolder("\\TavorData");
    const QString path = "\\TavorData\\lines.txt";
    QByteArray known;
    for (int i = 0; i < 500; ++i)
        known += "line " + QByteArray::number(i) + "\r\n";
    const auto appendInPlace = [&](const QByteArray& added) {
        QFile file(host(path));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(added);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool read;
    };
    const Case cases[] = {
        {"lines added in place", [&] { appendInPlace("added 1\r\nadded 2\r\n"); }, true},
        {"nothing added", [] {}, false},
        {"replaced by a save, longer", [&] { plat::writeFileAtomic(path, known + "added\r\n"); }, false},
        {"its last known block changed in place",
         [&] {
             QFile file(host(path));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.seek(known.size() - 4);
             file.write("X\r\nmore\r\n");
         },
         false},
        {"cut shorter in place", [&] { ASSERT_TRUE(QFile::resize(host(path), known.size() - 10)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, known);
        const quint64 fileNumber = plat::fileStamp(path)->fileNumber;
        c.change();
        QByteArray bytes = known;
        EXPECT_EQ(plat::readAppended(path, bytes, fileNumber), c.read);
        EXPECT_EQ(bytes, c.read ? readBytes(path) : known);
    }
    QByteArray bytes = known;
    EXPECT_FALSE(plat::readAppended("\\TavorData\\missing.txt", bytes, 1));
    EXPECT_EQ(bytes, known);
}
