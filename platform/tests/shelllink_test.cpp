/*
 * Tests three launcher helpers. desktopFolder reads XDG_DESKTOP_DIR from user-dirs.dirs in the
 * configuration folder, desktopEntry builds the bytes of a desktop entry, and CreateShellLink
 * writes that entry as an executable file. Each test gets its own TemporaryHome, so the
 * configuration and desktop folders start empty under a known home path.
 */
#include "platform/shelllink.h"
#include "testsupport/tavortest.h"
#include "testsupport/temporaryhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A home folder of its own for each test, with its configuration folder.
class ShellLinkTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        // A fresh home for each test, released in TearDown before the base teardown runs.
        home = std::make_unique<TemporaryHome>();
    }
    void TearDown() override
    {
        home.reset();
        TavorTest::TearDown();
    }
    void writeUserDirs(const QString& configFolder, const QByteArray& content)
    {
        QDir().mkpath(configFolder);
        QFile file(configFolder + "/user-dirs.dirs");
        // An ASSERT in a void helper only returns from the helper; the calling test goes on and
        // fails later on the wrong folder.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        // An absent or unreadable file compares unequal to any expected content instead of reading
        // as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    std::unique_ptr<TemporaryHome> home;
};

} // namespace

TEST_F(ShellLinkTest, DesktopFolderFollowsTheUserDirsConfiguration)
{
    const QString h = home->path();
    // With no user-dirs.dirs at all, the desktop is $HOME/Desktop.
    EXPECT_EQ(plat::desktopFolder(), h + "/Desktop"); // no configuration
    struct Case {
        QByteArray content;
        QString folder;
    };
    // Only the XDG_DESKTOP_DIR line counts. $HOME is expanded, an absolute path is kept as
    // written, and a file without the line falls back to Desktop. A value naming the home itself
    // gives an empty string.
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n",
         h + QStringLiteral("/デスクトップ")},
        {"XDG_DESKTOP_DIR=\"/srv/desks/taro\"\n", "/srv/desks/taro"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", h + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", ""}, // the desktop turned off
    };
    for (const Case& c : cases) {
        // WriteOnly truncates, so no line from an earlier case survives into the next one.
        writeUserDirs(h + "/.config", c.content);
        EXPECT_EQ(plat::desktopFolder(), c.folder) << c.content.toStdString();
    }
    // XDG_CONFIG_HOME moves the configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(h + "/cfg"));
    writeUserDirs(h + "/cfg", "XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n");
    EXPECT_EQ(plat::desktopFolder(), h + QStringLiteral("/Arbeitsfläche"));
}

TEST_F(ShellLinkTest, LauncherContentIsADesktopEntry)
{
    // Unset so that the first entry's Exec line carries no env prefix.
    qunsetenv("TAVOR_DRIVES");
    EXPECT_EQ(plat::desktopEntry("Careview", "/opt/tavor/D/Tavor/Bin/carelog", {}, "/opt/tavor/D/Tavor/Bin",
                                 QStringLiteral("保健室利用記録起動")),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Careview\nComment=保健室利用記録起動\n"
                             "Exec=/opt/tavor/D/Tavor/Bin/carelog\nPath=/opt/tavor/D/Tavor/Bin\n"
                             "Terminal=false\n")
                  .toUtf8());
    // Reserved characters are quoted, a percent sign doubled, and backslashes
    // escaped once more for the string value; the drives folder comes along.
    qputenv("TAVOR_DRIVES", "/srv/school drives");
    // The path with a space is quoted and 100% becomes 100%%. The argument x"y gets its quote
    // backslashed and that backslash doubled again. TAVOR_DRIVES is passed through env as one
    // quoted word.
    EXPECT_EQ(plat::desktopEntry("Careview", "/srv/a b/100%/carelog", "x\"y", "/srv/a b", "c"),
              QByteArray("[Desktop Entry]\nType=Application\nName=Careview\nComment=c\n"
                         "Exec=env \"TAVOR_DRIVES=/srv/school drives\" \"/srv/a b/100%%/carelog\" \"x\\\\\"y\"\n"
                         "Path=/srv/a b\nTerminal=false\n"));
}

TEST_F(ShellLinkTest, LauncherIsWrittenExecutableAndAnExistingOneKept)
{
    const QString desktop = home->path() + "/Desktop";
    const QString link = desktop + "/Careview.desktop";
    // No desktop folder: nothing is made.
    EXPECT_EQ(plat::CreateShellLink(link, "/bin/true", {}, "/", "c"), -1);
    EXPECT_FALSE(QFileInfo::exists(link));

    ASSERT_TRUE(QDir().mkpath(desktop));
    EXPECT_EQ(plat::CreateShellLink(link, "/bin/true", {}, "/", "c"), 0);
    EXPECT_TRUE(QFileInfo(link).isExecutable());
    EXPECT_TRUE(fileBytes(link).contains("/bin/true\nPath=/\n"));
    EXPECT_EQ(QDir(desktop).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary file left

    // An existing launcher stays as it is.
    QFile::remove(link);
    QFile other(link);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("mine");
    other.close();
    // A file already at the link path is never overwritten, even when it is not a launcher; the
    // call returns -1.
    EXPECT_EQ(plat::CreateShellLink(link, "/bin/true", {}, "/", "c"), -1);
    EXPECT_EQ(fileBytes(link), "mine");
}
