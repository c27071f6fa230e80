#include "staffreg/syozoku.h"

#include "common/datatree.h"
#include "common/storedfield.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "testsupport/tavortest.h"

using namespace staffreg;

class SyozokuTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
    }
};

TEST_F(SyozokuTest, DefaultsWithoutFilesAndNothingWritten)
{
    SyozokuLists lists;
    EXPECT_EQ(LoadSyozokuLists(lists), 0);
    EXPECT_EQ(lists[0].items.lines.size(), 12);
    EXPECT_EQ(lists[0].items.lines.last(), QStringLiteral("11:その他"));
    EXPECT_EQ(lists[1].items.lines.size(), 14);
    EXPECT_EQ(lists[1].items.lines.at(12), QStringLiteral("12:６学年"));
    EXPECT_EQ(lists[1].items.lines.last(), "");
    EXPECT_EQ(lists[1].comboItems, lists[1].items.lines);
    EXPECT_FALSE(plat::fileExists(tavor::SyozokuListPath(1)));
    EXPECT_FALSE(plat::fileExists(tavor::SyozokuListPath(2)));
}

TEST_F(SyozokuTest, SaveDropsEmptyItemsAndRefillsTheCombo)
{
    SyozokuLists lists;
    LoadSyozokuLists(lists);
    lists[1].items.lines.insert(3, QString());
    EXPECT_EQ(SaveSyozokuList(7, lists), 0); // any choice but 1 is list 2
    const QByteArray bytes = readBytes(QStringLiteral("\\TavorData\\ENV\\tvsys_syokuin_syozoku2.txt"));
    EXPECT_EQ(bytes, cp932Lines(SyozokuDefaultItems(2).mid(0, 13)));
    EXPECT_EQ(lists[1].comboItems.size(), 13);
    EXPECT_EQ(lists[0].comboItems.size(), 12);
    EXPECT_FALSE(plat::fileExists(tavor::SyozokuListPath(1)));
}

TEST_F(SyozokuTest, ListsAreReadFromTheirFilesAndKeepTheirEncoding)
{
    writeBytes(tavor::SyozokuListPath(1), QStringLiteral("0:無所属\r\n12:情報\r\n").toUtf8().prepend("\xEF\xBB\xBF"));
    writeBytes(tavor::SyozokuListPath(2), cp932Lines({QStringLiteral("1:総務")}));
    SyozokuLists lists;
    LoadSyozokuLists(lists);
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
    LoadSyozokuLists(lists);
    EXPECT_THROW(SaveSyozokuList(1, lists), plat::PlatformError);
    EXPECT_EQ(lists[0].comboItems.size(), 12);
}

TEST(SyozokuItems, NumbersSplittingAndEditing)
{
    EXPECT_EQ(NextSyozokuNumber(SyozokuDefaultItems(1)), 12);
    EXPECT_EQ(NextSyozokuNumber(SyozokuDefaultItems(2)), 13);
    EXPECT_EQ(NextSyozokuNumber({}), 1);
    EXPECT_EQ(NextSyozokuNumber({"abc", "", "-5:x"}), 1);
    QStringList gap = SyozokuDefaultItems(1);
    gap.removeAt(3);
    EXPECT_EQ(NextSyozokuNumber(gap), 12);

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
    EXPECT_EQ(EditedSyozokuItem("3", QStringLiteral("5:理科")), QStringLiteral("5:理科"));
}

TEST(SyozokuItems, AnItemMustReadBackAsAStaffField)
{
    const QString bad = tavor::UnstorableFieldMessage(QStringLiteral("項目名"));
    EXPECT_EQ(SyozokuItemRefusal(QStringLiteral("12:情報"), tavor::Encoding::Ansi), "");
    EXPECT_EQ(SyozokuItemRefusal(QStringLiteral("12:総合　探究"), tavor::Encoding::Ansi), "");
    for (const QString& item : {QStringLiteral("12:a b"), QStringLiteral("12:a,b"), QStringLiteral("\"12:a"),
                                QStringLiteral("12:a\tb")})
        EXPECT_EQ(SyozokuItemRefusal(item, tavor::Encoding::Ansi), bad) << item.toStdString();
}
