/*
 * Checks how program paths in Windows form map to folders under the test's drives folder, one
 * folder per drive letter, and back again. A leading backslash means the current drive, here D. A
 * relative name lands under D/Tavor/Bin. A host path that is already absolute stays as it is. The
 * tests also cover drive listing, the current drive outside the drives folder, folder creation and
 * listing, exclusive creation and refusing to read pipes or devices.
 */
#include "platform/files.h"
#include "platform/paths.h"
#include "testsupport/tavortest.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

class PathsTest : public TavorTest {};

TEST_F(PathsTest, WindowsPathsMapToDriveFolders)
{
    const QString root = drives->path();
    EXPECT_EQ(plat::hostPath("C:\\Tavor\\ENV\\tvsys_tanmatu.txt"), root + "/C/Tavor/ENV/tvsys_tanmatu.txt");
    // The drive letter is matched in any case: c: maps to the folder C.
    EXPECT_EQ(plat::hostPath("c:\\x"), root + "/C/x");
    EXPECT_EQ(plat::hostPath("\\TavorData\\ENV\\a.txt"), root + "/D/TavorData/ENV/a.txt");
    EXPECT_EQ(plat::hostPath("D:\\TavorData"), root + "/D/TavorData");
    EXPECT_EQ(plat::hostPath("/abs/file"), "/abs/file");
    EXPECT_EQ(plat::hostPath("campuscfg"), root + "/D/Tavor/Bin/campuscfg");
    EXPECT_EQ(plat::currentDriveLetter(), "D");
    EXPECT_EQ(plat::currentDriveRoot(), root + "/D");
}

// Each ".." stops at its drive's root. For example, "D:\..\..\etc\passwd" stays on D and lands at
// D/etc/passwd.
TEST_F(PathsTest, NoWindowsPathLeavesItsDrive)
{
    const QString root = drives->path();
    const struct {
        const char* path;
        QString host;
    } cases[] = {
        {"D:\\..\\..\\etc\\passwd", root + "/D/etc/passwd"},
        {"\\..\\..\\x", root + "/D/x"},
        {"..\\..\\..\\..\\x", root + "/D/x"},
        {"..\\Data", root + "/D/Tavor/Data"},
        {"C:\\a\\.\\b\\..\\c", root + "/C/a/c"},
        {"C:/../../x", root + "/C/x"},
        {"Q:\\..\\..\\C\\x", root + "/Q/C/x"},
        {"C:", root + "/C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::hostPath(QString::fromLatin1(c.path)), c.host) << c.path;
    // Only A to Z are drive letters.
    EXPECT_EQ(plat::hostPath(QStringLiteral("É:\\x")), root + QStringLiteral("/D/Tavor/Bin/É:/x"));
}

// The reverse mapping: a path inside a drive folder is shown as that letter's path, with "." and
// ".." resolved. A drive's own root gets a trailing backslash.
TEST_F(PathsTest, HostPathsAreShownInTheirWindowsForm)
{
    const QString root = drives->path();
    QDir(root).mkdir("e");
    QTemporaryDir share;
    // S is a link to a temporary folder, so paths inside that folder are shown as S:, even for a
    // subfolder that does not exist.
    ASSERT_TRUE(QFile::link(share.path(), root + "/S"));
    const struct {
        QString path;
        QString shown;
    } cases[] = {
        {root + "/D/import/hoken_2026_12.csv", "D:\\import\\hoken_2026_12.csv"},
        {root + "/D", "D:\\"},
        {root + "/C/TavorTmp/../TavorTmp/x.pdf", "C:\\TavorTmp\\x.pdf"},
        {root + "/e/a", "E:\\a"},
        // A drive that links to a mounted share, reached through the share.
        {share.path() + "/list.pdf", "S:\\list.pdf"},
        {share.path() + "/new/list.pdf", "S:\\new\\list.pdf"},
        // Windows forms stay as typed; a host path of no drive stays a host path.
        {"D:\\import\\list.pdf", "D:\\import\\list.pdf"},
        {"\\TavorData\\ENV", "\\TavorData\\ENV"},
        {"/nowhere/x.pdf", "/nowhere/x.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::windowsPath(c.path), c.shown) << c.path.toStdString();
    // A Windows path mapped to the host and back comes out as it was typed.
    EXPECT_EQ(plat::windowsPath(plat::hostPath("D:\\import\\list.pdf")), "D:\\import\\list.pdf");
    // The default error message names a file the way the user knows it.
    EXPECT_EQ(plat::PlatformError(plat::PlatformError::Kind::Read, root + "/D/TavorData/x.txt").message(),
              QStringLiteral("ファイル D:\\TavorData\\x.txt を開けません。"));

    // Run from a mounted share outside the drives folder: its paths begin
    // with the backslash of the current drive.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // Skipped when the mount point is "/", where adding the path would give one that starts with
    // two slashes.
    if (plat::currentDriveRoot() != "/") {
        EXPECT_EQ(plat::windowsPath(plat::currentDriveRoot() + "/TavorData/x"), "\\TavorData\\x");
    }
}

TEST_F(PathsTest, DriveListIsTheDriveFolders)
{
    QDir(drives->path()).mkdir("e");
    QDir(drives->path()).mkdir("notadrive");
    // Only one-letter folders count as drives, listed in upper case and sorted. The folder e is
    // still found for "E:".
    EXPECT_EQ(plat::driveLetters(), QStringList({"C", "D", "E"}));
    EXPECT_EQ(plat::hostPath("E:\\a"), drives->path() + "/e/a");
}

TEST_F(PathsTest, OutsideTheDrivesTheCurrentDriveIsTheMountPoint)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // Outside the drives folder there is no drive letter. The drive root is the mount point that
    // holds the current folder, and backslash paths resolve under it.
    EXPECT_EQ(plat::currentDriveLetter(), "");
    const QString root = plat::currentDriveRoot();
    EXPECT_TRUE(elsewhere.path().startsWith(root)) << root.toStdString();
    EXPECT_TRUE(plat::hostPath("\\TavorData\\x").endsWith("/TavorData/x"));
}

TEST_F(PathsTest, FoldersAndListing)
{
    plat::createFolder("\\TavorData");
    plat::createFolder("\\TavorData"); // existing: no error
    EXPECT_TRUE(plat::folderExists("\\TavorData"));
    // Folders are made one level at a time, so a missing parent throws.
    EXPECT_THROW(plat::createFolder("\\No\\Such"), plat::PlatformError);
    writeBytes("\\TavorData\\b", "1");
    writeBytes("\\TavorData\\a.txt", "1");
    writeBytes("\\TavorData\\.hidden", "1");
    plat::createFolder("\\TavorData\\sub");
    // The listing holds only visible files, sorted by name: the dot file and the subfolder are
    // left out.
    EXPECT_EQ(plat::listFiles("\\TavorData"), QStringList({"a.txt", "b"}));
    EXPECT_TRUE(plat::fileExists("\\TavorData\\b"));
    EXPECT_FALSE(plat::fileExists("\\TavorData\\none"));
    EXPECT_FALSE(plat::fileExists("\\TavorData\\none\\b"));
    // A file in a folder's place makes the path missing, with no error.
    EXPECT_FALSE(plat::fileExists("\\TavorData\\b\\b")); // a file where a folder would be
    // A folder in a file's place is there: it is no missing file.
    EXPECT_TRUE(plat::fileExists("\\TavorData\\sub"));
    EXPECT_TRUE(plat::folderExists("\\TavorData\\sub"));
    EXPECT_FALSE(plat::folderExists("\\TavorData\\b"));
    EXPECT_FALSE(plat::folderExists("\\TavorData\\none"));
}

TEST_F(PathsTest, ExclusiveCreateNeverOverwrites)
{
    EXPECT_TRUE(plat::createFileExclusive("C:\\n.txt", "first"));
    // An existing file makes the call return false and keeps its content. A missing folder throws
    // instead.
    EXPECT_FALSE(plat::createFileExclusive("C:\\n.txt", "second"));
    EXPECT_EQ(readBytes("C:\\n.txt"), QByteArray("first"));
    EXPECT_THROW(plat::createFileExclusive("C:\\none\\n.txt", "x"), plat::PlatformError);
}

TEST_F(PathsTest, APipeOrADeviceInAFilesPlaceIsNoFileToRead)
{
    plat::createFolder("\\TavorData");
    const QString pipe = "\\TavorData\\pipe.txt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(host(pipe)).constData(), 0644), 0);
    // A pipe counts as present, yet reading it throws rather than blocking. The link to /dev/zero,
    // which has no end, is refused the same way.
    EXPECT_TRUE(plat::fileExists(pipe));
    EXPECT_THROW(plat::readFile(pipe), plat::PlatformError); // refused, not waited on
    EXPECT_THROW(plat::readFileIfPresent(pipe), plat::PlatformError);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), host("\\TavorData\\zero.txt")));
    EXPECT_THROW(plat::readFile("\\TavorData\\zero.txt"), plat::PlatformError); // never read without end
    writeBytes("\\TavorData\\file.txt", "1\r\n");
    EXPECT_EQ(plat::readFile("\\TavorData\\file.txt"), QByteArray("1\r\n"));
}
