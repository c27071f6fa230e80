/*
 * Drives the affiliation list panel of the staff form through its widgets. These are the two list
 * boxes, the radio buttons that choose which list the item buttons act on, the number label and
 * name field, and the add, edit, delete, cancel and save buttons. Edits change only the chosen
 * list box. A save writes that one list's file and only then refills its combo on the staff page.
 * Further tests cover refusals, messages, the drive the lists are read from, the largest item
 * number, and data that survives a restart.
 */
#include "staffregtest.h"

#include "staffreg/syozoku.h"

#include "common/passscramble.h"

#include <QAction>
#include <QDir>

using namespace staffreg;

namespace {
// The list files as the tests read and write them, without a drive letter.
const QString kList1Path = QStringLiteral("\\TavorData\\ENV\\tvsys_syokuin_syozoku1.txt");
const QString kList2Path = QStringLiteral("\\TavorData\\ENV\\tvsys_syokuin_syozoku2.txt");
} // namespace

class SyozokuPanelTest : public StaffregTest {
protected:
    std::unique_ptr<TMainForm> startWithPanel()
    {
        auto form = start();
        get<QAction>(*form, "N3")->trigger();
        return form;
    }
    static void chooseList(QWidget& form, int list)
    {
        get<QRadioButton>(form, list == 1 ? "RBsyozoku1" : "RBsyozoku2")->click();
    }
    // After cancel, add, edit, delete, or a number that cannot be proposed, the item input is
    // closed. The input panel and its four buttons are disabled, and the number label and name
    // field are empty.
    static void expectItemInputClosed(QWidget& form)
    {
        for (const char* name : {"PinputKM", "BaddKM", "BeditKM", "BdelKM", "BcanKM"})
            EXPECT_FALSE(enabled(form, name)) << name;
        EXPECT_EQ(text(form, "Lkoumokunum"), "");
        EXPECT_EQ(text(form, "Ekoumokuname"), "");
    }
};

TEST_F(SyozokuPanelTest, DefaultListsAndProposedNumbers)
{
    auto form = startWithPanel();
    // The panel Psettei is visible once startWithPanel returns.
    EXPECT_TRUE(get(*form, "Psettei")->isVisible());
    // List 2 and its combo both end in the empty default item before any save.
    EXPECT_EQ(items(*form, "LBsyozoku1"), kDefaultSubjects);
    EXPECT_EQ(items(*form, "LBsyozoku2"), kDefaultDuties + QStringList{""});
    EXPECT_EQ(items(*form, "CBsyozoku2"), kDefaultDuties + QStringList{""});
    EXPECT_TRUE(get<QRadioButton>(*form, "RBsyozoku1")->isChecked());
    expectItemInputClosed(*form);
    // Save starts disabled because nothing has changed yet.
    EXPECT_FALSE(enabled(*form, "BsaveKM"));

    // LtuikaKM proposes the next number of the chosen list: 12 after subjects numbered 0 to 11. It
    // opens the input for a new item only, so edit stays disabled.
    click(*form, "LtuikaKM");
    EXPECT_EQ(text(*form, "Lkoumokunum"), "12");
    for (const char* name : {"PinputKM", "BaddKM", "BcanKM"})
        EXPECT_TRUE(enabled(*form, name)) << name;
    EXPECT_FALSE(enabled(*form, "BeditKM"));
    EXPECT_TRUE(get(*form, "Ekoumokuname")->hasFocus());
    // Switching to list 2 proposes 13, one above its largest number 12.
    chooseList(*form, 2);
    click(*form, "LtuikaKM");
    EXPECT_EQ(text(*form, "Lkoumokunum"), "13");
    click(*form, "BcanKM");
    expectItemInputClosed(*form);

    click(*form, "LclosePset");
    EXPECT_FALSE(get(*form, "Psettei")->isVisible());
}

TEST_F(SyozokuPanelTest, AddAndSaveRefillTheCombo)
{
    auto form = startWithPanel();
    click(*form, "LtuikaKM");
    type(*form, "Ekoumokuname", QStringLiteral("情報"));
    click(*form, "BaddKM");
    EXPECT_EQ(items(*form, "LBsyozoku1").last(), QStringLiteral("12:情報"));
    // The new item is in the list box at once, but the combo keeps its 12 entries until the save.
    EXPECT_EQ(items(*form, "CBsyozoku1").size(), 12); // the combo waits for the save
    expectItemInputClosed(*form);
    EXPECT_TRUE(enabled(*form, "BsaveKM"));

    click(*form, "BsaveKM");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("所属１を更新しました。")}));
    EXPECT_EQ(readBytes(kList1Path), cp932Lines(kDefaultSubjects + QStringList({QStringLiteral("12:情報")})));
    EXPECT_EQ(items(*form, "CBsyozoku1").last(), QStringLiteral("12:情報"));
    // The refilled combo still shows its first item, and list 2's file has not been written.
    EXPECT_EQ(text(*form, "CBsyozoku1"), QStringLiteral("0:無所属"));
    EXPECT_FALSE(enabled(*form, "BsaveKM"));
    EXPECT_EQ(readBytes(kList2Path), "<missing>");

    chooseList(*form, 2);
    clickItem(*form, "LBsyozoku2", 13);
    // Clicking the empty item of list 2 shows the no-separator message, and that item is then
    // deleted. The save therefore writes exactly the default duties, and list 2's box and combo
    // both hold 13.
    EXPECT_EQ(takeMessages(), QStringList({kNoSeparatorMessage})); // the empty item
    click(*form, "BdelKM");
    clickItem(*form, "LBsyozoku2", 12);
    type(*form, "Ekoumokuname", QStringLiteral("６学年"));
    click(*form, "BeditKM");
    click(*form, "BsaveKM");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("所属２を更新しました。")}));
    EXPECT_EQ(readBytes(kList2Path), cp932Lines(kDefaultDuties));
    EXPECT_EQ(items(*form, "CBsyozoku2").size(), 13);
    EXPECT_EQ(items(*form, "LBsyozoku2").size(), 13);
}

TEST_F(SyozokuPanelTest, SelectingItems)
{
    writeBytes(kList1Path, cp932Lines({QStringLiteral("0:無所属"), QStringLiteral("講師"),
                                       QStringLiteral("9:") + QString(60, QChar(u'長'))}));
    auto form = startWithPanel();
    clickItem(*form, "LBsyozoku1", 0);
    EXPECT_EQ(text(*form, "Lkoumokunum"), "0");
    EXPECT_EQ(text(*form, "Ekoumokuname"), QStringLiteral("無所属"));
    for (const char* name : {"PinputKM", "BeditKM", "BdelKM", "BcanKM"})
        EXPECT_TRUE(enabled(*form, name)) << name;
    EXPECT_FALSE(enabled(*form, "BaddKM"));
    EXPECT_TRUE(get(*form, "Ekoumokuname")->hasFocus());

    clickItem(*form, "LBsyozoku1", 1);
    EXPECT_EQ(takeMessages(),
              QStringList({QStringLiteral("項目セパレータの無いデータです！\n削除するか、項目名に「項目番号:項目名」"
                                          "の形で入力して編集ボタンをクリックして下さい。")}));
    // A bare item without a separator leaves the number label as it was. After the message, the
    // name field shows the item's whole text.
    EXPECT_EQ(text(*form, "Lkoumokunum"), "0"); // unchanged
    EXPECT_EQ(text(*form, "Ekoumokuname"), QStringLiteral("講師"));

    clickItem(*form, "LBsyozoku1", 2);
    // A 60-character name is shown in full.
    EXPECT_EQ(text(*form, "Ekoumokuname"), QString(60, QChar(u'長'))); // never cut
}

TEST_F(SyozokuPanelTest, EditAndDelete)
{
    auto form = startWithPanel();
    clickItem(*form, "LBsyozoku1", 5);
    type(*form, "Ekoumokuname", QStringLiteral("理科・生物"));
    click(*form, "BeditKM");
    EXPECT_EQ(items(*form, "LBsyozoku1").at(5), QStringLiteral("5:理科・生物"));
    expectItemInputClosed(*form);
    EXPECT_TRUE(enabled(*form, "BsaveKM"));

    clickItem(*form, "LBsyozoku1", 2);
    type(*form, "Ekoumokuname", QStringLiteral("5:理科"));
    click(*form, "BeditKM");
    // Typing a number along with the name replaces the item's number too, so list 1 now holds
    // number 5 twice.
    EXPECT_EQ(items(*form, "LBsyozoku1").at(2), QStringLiteral("5:理科"));

    clickItem(*form, "LBsyozoku1", 3);
    click(*form, "BdelKM");
    // Deleting index 3 moves 4:数学 up into index 3 and leaves 11 items.
    EXPECT_EQ(items(*form, "LBsyozoku1").at(3), QStringLiteral("4:数学"));
    EXPECT_EQ(items(*form, "LBsyozoku1").size(), 11);
    expectItemInputClosed(*form);
    click(*form, "LtuikaKM");
    // The proposal is still 12 because the largest number, 11, was touched by neither the edits
    // nor the delete.
    EXPECT_EQ(text(*form, "Lkoumokunum"), "12");
    click(*form, "BsaveKM");
    takeMessages();
    // The file keeps the order of the box, the duplicate 5 included, with no sorting by number.
    EXPECT_TRUE(readBytes(kList1Path).startsWith(cp932Lines({QStringLiteral("0:無所属"), QStringLiteral("1:事務・管理"),
                                                             QStringLiteral("5:理科"), QStringLiteral("4:数学")})));
}

TEST_F(SyozokuPanelTest, ItemRefusedWhenItWouldNotReadBack)
{
    auto form = startWithPanel();
    click(*form, "LtuikaKM");
    type(*form, "Ekoumokuname", QStringLiteral("総合 探究"));
    // A half-width space is refused with UnstorableText for 所属１の項目名. Nothing is added and the
    // input stays open for correction.
    click(*form, "BaddKM");
    EXPECT_EQ(takeMessages(), QStringList({UnstorableText(QStringLiteral("所属１の項目名"))}));
    EXPECT_EQ(items(*form, "LBsyozoku1").size(), 12);
    EXPECT_TRUE(enabled(*form, "BaddKM"));
    clickItem(*form, "LBsyozoku1", 1);
    type(*form, "Ekoumokuname", QStringLiteral("事務,管理"));
    click(*form, "BeditKM");
    EXPECT_EQ(takeMessages(), QStringList({UnstorableText(QStringLiteral("所属１の項目名"))}));
    // A refused edit leaves the item as it was.
    EXPECT_EQ(items(*form, "LBsyozoku1").at(1), QStringLiteral("1:事務・管理"));
}

TEST_F(SyozokuPanelTest, EditAndDeleteNeedAnItemOfTheChosenList)
{
    auto form = startWithPanel();
    clickItem(*form, "LBsyozoku2", 2);
    // Edit and delete act only on the chosen list, so a click in list 2 enables them only once
    // list 2 is chosen.
    EXPECT_FALSE(enabled(*form, "BeditKM")); // list 1 is chosen and has no selected item
    EXPECT_FALSE(enabled(*form, "BdelKM"));
    chooseList(*form, 2);
    EXPECT_TRUE(enabled(*form, "BeditKM"));
    click(*form, "BdelKM");
    // Deleting index 2 moves 3:教務 up into its place.
    EXPECT_EQ(items(*form, "LBsyozoku2").at(2), QStringLiteral("3:教務"));

    // With list 1 chosen, "追加" adds to list 1 even after a click in list 2.
    chooseList(*form, 1);
    clickItem(*form, "LBsyozoku2", 0);
    click(*form, "LtuikaKM");
    type(*form, "Ekoumokuname", QStringLiteral("情報"));
    click(*form, "BaddKM");
    EXPECT_EQ(items(*form, "LBsyozoku1").last(), QStringLiteral("12:情報"));
    click(*form, "BsaveKM"); // list 1 only: list 2 keeps its change in its box
    takeMessages();
    // The deletion in list 2 stays unsaved: its file is absent, its box holds 13 items and its
    // combo still holds all 14.
    EXPECT_EQ(readBytes(kList2Path), "<missing>");
    EXPECT_EQ(items(*form, "LBsyozoku2").size(), 13);
    EXPECT_EQ(items(*form, "CBsyozoku2").size(), 14);
}

TEST_F(SyozokuPanelTest, SaveFailureIsReported)
{
    auto form = startWithPanel();
    // Removing the ENV folder after the form has loaded makes the save of list 2 fail.
    QDir(host(tavor::kEnvFolder)).removeRecursively();
    chooseList(*form, 2);
    clickItem(*form, "LBsyozoku2", 1);
    click(*form, "BeditKM");
    click(*form, "BsaveKM");
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    // The failure comes as one message that names list 2's file.
    EXPECT_TRUE(messages.first().contains("tvsys_syokuin_syozoku2.txt")) << messages.first().toStdString();
    EXPECT_EQ(items(*form, "LBsyozoku2").size(), 13);
    // After the failure the combo is not refilled and keeps 14 entries, while the box holds 13.
    EXPECT_EQ(items(*form, "CBsyozoku2").size(), 14);
}

TEST_F(SyozokuPanelTest, ListsOnTheCurrentDriveStaffOnTheDataDrive)
{
    // A terminal settings file is written and a different list 1 is placed under C:. The form
    // still shows and saves list 1 through the drive-less path.
    writeBytes(tavor::kTanmatuPath, "1,C\r\n2,7\r\n");
    QDir().mkpath(host(QStringLiteral("C:\\TavorData\\ENV")));
    writeBytes(kList1Path, cp932Lines({QStringLiteral("0:無所属"), QStringLiteral("1:国語")}));
    writeBytes(QStringLiteral("C:") + kList1Path, cp932Lines({QStringLiteral("0:別ドライブ")}));
    auto form = startWithPanel();
    EXPECT_EQ(items(*form, "CBsyozoku1"), QStringList({QStringLiteral("0:無所属"), QStringLiteral("1:国語")}));
    click(*form, "LtuikaKM");
    type(*form, "Ekoumokuname", QStringLiteral("数学"));
    click(*form, "BaddKM");
    click(*form, "BsaveKM");
    takeMessages();
    EXPECT_EQ(readBytes(kList1Path), cp932Lines({QStringLiteral("0:無所属"), QStringLiteral("1:国語"),
                                                 QStringLiteral("2:数学")}));
    // The C: copy is neither read nor written.
    EXPECT_EQ(readBytes(QStringLiteral("C:") + kList1Path), cp932Lines({QStringLiteral("0:別ドライブ")}));
}

// An administrator adds a teacher with a password and a new subject, saves
// both, and finds them again in the next run.
TEST_F(SyozokuPanelTest, NewTeacherAndSubjectSurviveARestart)
{
    {
        auto form = startWithPanel();
        click(*form, "LtuikaKM");
        type(*form, "Ekoumokuname", QStringLiteral("情報"));
        click(*form, "BaddKM");
        click(*form, "BsaveKM");
        // The new subject 12:情報 is saved first, so the staff page's combo already offers it for
        // the new staff member.
        EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("所属１を更新しました。")}));
        click(*form, "LclosePset");

        click(*form, "Ltuika");
        click(*form, "Bgetnum");
        type(*form, "Eusername", QStringLiteral("松本　恵"));
        type(*form, "Euseryomi", QStringLiteral("マツモト　メグミ"));
        auto* subject = get<QComboBox>(*form, "CBsyozoku1");
        subject->setCurrentIndex(subject->findText(QStringLiteral("12:情報")));
        type(*form, "Eacount", "matsumoto");
        type(*form, "Epassword", "Megumi_2019");
        enter(*form, "Epassword");
        click(*form, "Badd");
        click(*form, "BsaveUser");
        // Saving the staff register reports kSavedMessage.
        EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    }
    // A second start reads both files again, so the checks below see only what the first run
    // saved.
    auto form = start();
    clickRow(*form, 1);
    EXPECT_EQ(text(*form, "Eusername"), QStringLiteral("松本　恵"));
    EXPECT_EQ(text(*form, "CBsyozoku1"), QStringLiteral("12:情報"));
    // The password field shows the typed password, while the staff file holds its scrambled form
    // in the password field.
    EXPECT_EQ(text(*form, "Epassword"), "Megumi_2019");
    EXPECT_EQ(items(*form, "CBsyozoku1").last(), QStringLiteral("12:情報"));
    EXPECT_EQ(userBytes(), cp932(QStringLiteral("1001,松本　恵,マツモト　メグミ,12:情報,0:無所属,matsumoto,%1,"
                                                "0:一般,0:有効,,\r\n")
                                     .arg("vQZONEwb&db")));
}

TEST_F(SyozokuPanelTest, NoItemNumberBeyondTheLargestDecimalValue)
{
    writeBytes(kList1Path, cp932Lines({QStringLiteral("0:無所属"), QStringLiteral("2147483646:a")}));
    writeBytes(kList2Path, cp932Lines({QStringLiteral("0:無所属"), QStringLiteral("2147483647:b")}));
    auto form = startWithPanel();
    click(*form, "LtuikaKM");
    // List 1's largest number is 2147483646, so 2147483647 can still be proposed.
    EXPECT_EQ(text(*form, "Lkoumokunum"), "2147483647");
    click(*form, "BcanKM");
    chooseList(*form, 2);
    click(*form, "LtuikaKM");
    // List 2 already holds 2147483647, so no number is proposed. A message is shown and the input
    // stays closed.
    EXPECT_EQ(takeMessages(),
              QStringList({QStringLiteral("項目番号が2147483647に達しているため、これ以上項目を追加できません。")}));
    expectItemInputClosed(*form);
}
