/*
 * Checks the two staff affiliation lists (所属１ and 所属２) without a form. Loading with no file gives
 * built-in defaults. Saving drops empty items, writes the chosen list's file in the encoding it
 * was read in, and refills that list's combo items. A list whose file exists but cannot be read is
 * marked unread and is never saved over. The functions for item numbers, splitting, editing and
 * refusing items are tested separately.
 */
#include "staffregtest.h"

#include "staffreg/syozoku.h"

#include "common/datatree.h"
#include "common/storedfield.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "testsupport/tavortest.h"

#include <QFileInfo>

#include <sys/stat.h>

using namespace staffreg;


class SyozokuTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        // Each test starts from a fresh data tree, so a list file exists only when the test writes
        // it.
        makeDataTree();
    }
    // Loads list 1 and then list 2 into the same SyozokuLists; lists[0] is list 1 and lists[1] is
    // list 2.
    static void loadBoth(SyozokuLists& lists)
    {
        EXPECT_EQ(LoadSyozokuList(1, lists), 0);
        EXPECT_EQ(LoadSyozokuList(2, lists), 0);
    }
};

TEST_F(SyozokuTest, DefaultsWithoutFilesAndNothingWritten)
{
    SyozokuLists lists;
    loadBoth(lists);
    EXPECT_EQ(lists[0].items.lines, kDefaultSubjects);
    // List 2's defaults end in one empty item, which the load keeps and which the combo shows too.
    EXPECT_EQ(lists[1].items.lines, kDefaultDuties + QStringList{""});
    EXPECT_EQ(lists[1].comboItems, lists[1].items.lines);
    EXPECT_FALSE(plat::fileExists(tavor::SyozokuListPath(1)));
    EXPECT_FALSE(plat::fileExists(tavor::SyozokuListPath(2)));
}

TEST_F(SyozokuTest, SaveDropsEmptyItemsAndRefillsTheCombo)
{
    SyozokuLists lists;
    loadBoth(lists);
    lists[1].items.lines.insert(3, QString());
    // Any choice other than 1 saves list 2, so 7 saves list 2. Both the empty item inserted at 3
    // and the trailing empty item are left out of the file.
    EXPECT_EQ(SaveSyozokuList(7, lists), 0); // any choice but 1 is list 2
    const QByteArray bytes = readBytes(QStringLiteral("\\TavorData\\ENV\\tvsys_syokuin_syozoku2.txt"));
    EXPECT_EQ(bytes, cp932Lines(kDefaultDuties));
    // List 2's combo now holds only the 13 default duties. List 1's combo keeps its 12 defaults,
    // and list 1's file is still not written.
    EXPECT_EQ(lists[1].comboItems.size(), 13);
    EXPECT_EQ(lists[0].comboItems.size(), 12);
    EXPECT_FALSE(plat::fileExists(tavor::SyozokuListPath(1)));
}

TEST_F(SyozokuTest, ListsAreReadFromTheirFilesAndKeepTheirEncoding)
{
    // List 1 is UTF-8 with a byte-order mark and list 2 is CP932. The save below must write list 1
    // back with the mark and with CRLF line ends.
    writeBytes(tavor::SyozokuListPath(1), QStringLiteral("0:無所属\r\n12:情報\r\n").toUtf8().prepend("\xEF\xBB\xBF"));
    writeBytes(tavor::SyozokuListPath(2), cp932Lines({QStringLiteral("1:総務")}));
    SyozokuLists lists;
    loadBoth(lists);
    EXPECT_EQ(lists[0].items.lines, QStringList({QStringLiteral("0:無所属"), QStringLiteral("12:情報")}));
    EXPECT_EQ(lists[0].comboItems, lists[0].items.lines);
    EXPECT_EQ(lists[1].comboItems, QStringList({QStringLiteral("1:総務")}));
    lists[0].items.lines.append(QStringLiteral("13:探究"));
    EXPECT_EQ(SaveSyozokuList(1, lists), 0);
    EXPECT_EQ(readBytes(tavor::SyozokuListPath(1)),
              QStringLiteral("0:無所属\r\n12:情報\r\n13:探究\r\n").toUtf8().prepend("\xEF\xBB\xBF"));
}

TEST_F(SyozokuTest, SaveIntoAMissingFolderThrowsAndKeepsTheCombo)
{
    plat::setCurrentFolder(host(QStringLiteral("C:\\")));
    SyozokuLists lists;
    loadBoth(lists);
    EXPECT_THROW(SaveSyozokuList(1, lists), plat::PlatformError);
    EXPECT_EQ(lists[0].comboItems.size(), 12);
}

TEST_F(SyozokuTest, AListThatCannotBeReadIsNeverSavedOver)
{
    // A pipe in place of list 1: it is there, but no list can be read from it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(host(tavor::SyozokuListPath(1))).constData(), 0644), 0);
    writeBytes(tavor::SyozokuListPath(2), cp932Lines({QStringLiteral("1:総務")}));
    SyozokuLists lists;
    // Loading list 1 throws, yet list 2 still loads. List 1 is then unread and has neither items
    // nor combo entries.
    EXPECT_THROW(LoadSyozokuList(1, lists), plat::PlatformError);
    EXPECT_EQ(LoadSyozokuList(2, lists), 0);
    EXPECT_TRUE(lists[0].unread);
    EXPECT_EQ(lists[0].items.lines, QStringList());
    EXPECT_EQ(lists[0].comboItems, QStringList()); // no item, not even the defaults
    EXPECT_EQ(lists[1].items.lines, QStringList({QStringLiteral("1:総務")}));

    lists[0].items.lines.append(QStringLiteral("1:国語"));
    // Saving an unread list returns kSyozokuListUnread and leaves the pipe in place, while list 2
    // saves as usual.
    EXPECT_EQ(SaveSyozokuList(1, lists), kSyozokuListUnread);
    EXPECT_FALSE(QFileInfo(host(tavor::SyozokuListPath(1))).isFile()); // still the pipe
    EXPECT_TRUE(QFileInfo::exists(host(tavor::SyozokuListPath(1))));
    EXPECT_EQ(SaveSyozokuList(2, lists), 0);
    EXPECT_EQ(SyozokuUnreadMessage(1),
              QStringLiteral("所属１を更新できませんでした！\n所属１のファイルを読み込めなかったため、保存していません。"
                             "ファイルを確かめてから、職員管理を起動し直して下さい。"));
}

TEST(SyozokuItems, NumbersSplittingAndEditing)
{
    // The next number is one above the largest leading number. The defaults run 0 to 11 and 0 to
    // 12, and an empty list gives 1. Items without a valid non-negative number count for nothing.
    // Removing an item leaves the largest number, and so the result, unchanged.
    EXPECT_EQ(NextSyozokuNumber(kDefaultSubjects), 12);
    EXPECT_EQ(NextSyozokuNumber(kDefaultDuties + QStringList{""}), 13);
    EXPECT_EQ(NextSyozokuNumber({}), 1);
    EXPECT_EQ(NextSyozokuNumber({"abc", "", "-5:x"}), 1);
    QStringList gap = kDefaultSubjects;
    gap.removeAt(3);
    EXPECT_EQ(NextSyozokuNumber(gap), 12);

    // Only the first colon separates the number from the name, so the name keeps any further
    // colons.
    const SyozokuParts parts = SplitSyozokuItem(QStringLiteral("10:講師:非常勤"));
    EXPECT_TRUE(parts.separated);
    EXPECT_EQ(parts.number, "10");
    EXPECT_EQ(parts.name, QStringLiteral("講師:非常勤"));
    const QString longName(60, QChar(u'あ'));
    EXPECT_EQ(SplitSyozokuItem("3:" + longName).name, longName); // never cut
    const SyozokuParts bare = SplitSyozokuItem(QStringLiteral("講師"));
    EXPECT_FALSE(bare.separated);
    EXPECT_EQ(bare.name, QStringLiteral("講師"));

    EXPECT_EQ(NewSyozokuItem("12", ""), "12:");
    EXPECT_EQ(EditedSyozokuItem("3", QStringLiteral("地歴")), QStringLiteral("3:地歴"));
    // A name typed with its own number and colon replaces the whole item, number included.
    EXPECT_EQ(EditedSyozokuItem("3", QStringLiteral("5:理科")), QStringLiteral("5:理科"));
}

TEST(SyozokuItems, NumbersStopAtTheLargestDecimalValue)
{
    EXPECT_EQ(NextSyozokuNumber({QStringLiteral("2147483646:a")}), 2147483647);
    EXPECT_EQ(NextSyozokuNumber({QStringLiteral("0:a"), QStringLiteral("2147483647:b")}), std::nullopt);
    // 99999999999 keeps its low 32 bits, 1215752191, so the next number is 1215752192. When
    // 2147483647 is present there is no next number at all.
    EXPECT_EQ(NextSyozokuNumber({QStringLiteral("99999999999:a")}), 1215752192); // read in 32 bits, as every number
}

TEST(SyozokuItems, AnItemMustReadBackAsAStaffField)
{
    const QString bad2 = QStringLiteral(
        "所属２の項目名に保存できない文字が含まれています。\n"
        "半角のカンマ・スペース・制御文字、先頭の「\"」、Shift-JISにない文字は使用できません（全角スペースは使用できます）。");
    // Refused items get the list's message: a half-width comma, space or control character, a
    // leading double quote, or a character outside Shift-JIS. A full-width space is accepted.
    EXPECT_EQ(SyozokuItemRefusal(2, QStringLiteral("12:情報")), "");
    EXPECT_EQ(SyozokuItemRefusal(2, QStringLiteral("12:総合　探究")), "");
    for (const QString& item : {QStringLiteral("12:a b"), QStringLiteral("12:a,b"), QStringLiteral("\"12:a"),
                                QStringLiteral("12:a\tb"), QStringLiteral("12:𠮷"), QStringLiteral("12:😀")})
        EXPECT_EQ(SyozokuItemRefusal(2, item), bad2) << item.toStdString();
    EXPECT_TRUE(SyozokuItemRefusal(1, QStringLiteral("1:a b")).startsWith(QStringLiteral("所属１の項目名に")));
}
