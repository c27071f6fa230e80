/*
 * Drives TKitiranDialog through its widgets and menu actions. The list is built when the dialog is
 * shown and rebuilt when the year or month box changes; clicks mark rows or open the PIN panel of
 * a locked row. Print actions write the handover file and start the print program, N6 saves the
 * list CSV through a file dialog, and N2 rebuilds a year's history. The fixture fixes today's date
 * and replaces the shell with a seam that accepts every start and records it, while file and
 * printer dialogs take queued answers. Each test reads the messages shown through takeMessages and
 * the programs started through takeStarts.
 */
#include "carelog/kitirandialog.h"

#include "carelog/mainform.h"
#include "carelog/record.h"
#include "carelog/history.h"
#include "carelog/historysearch.h"
#include "carelog/tests/visitfiles.h"
#include "common/linefile.h"
#include "formfixture.h"
#include "kirokuprint/handover.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableView>

using namespace carelog;
using visitfiles::Visit;
using visitfiles::WriteVisit;

namespace {

const QString kNothing = QStringLiteral("出力するデータがありません！");
const QString kPreviewOpens = QStringLiteral("印刷プレビューの画面が開きます。\n内容を確かめてから印刷して下さい。");
const QString kPrintOpens = QStringLiteral("印刷の画面が開きます。\nプリンターを選んで印刷して下さい。");

class KitiranDialogTest : public CarelogFormTest {
protected:
    // Fixes now and today so the dialog opens on the current year and month, and names index 1 of
    // zigen.names. It also records the start folder, which the CSV test checks comes back, and
    // makes every shell start report success.
    void SetUp() override
    {
        CarelogFormTest::SetUp();
        setNow(2019, 12, 5);
        state.today = MakeToday(QDate(2019, 12, 5));
        state.zigen.names[1] = QStringLiteral("2時間目");
        state.startFolder = plat::currentFolder();
        plat::ShellSeam::set([](const QString&) { return true; });
    }
    // Clears the shell seam so its answer and its recorded starts do not reach the next test.
    void TearDown() override
    {
        plat::ShellSeam::clear();
        CarelogFormTest::TearDown();
    }
    // Visits of December 2019: 1 and 3 open, 2 protected by the PIN 0123,
    // and 4 of November.
    void writeVisits()
    {
        WriteVisit("2019", 1, Visit());
        VisitEntry locked = Visit("20191206", 5);
        locked.secu = true;
        locked.secuPin = "0123";
        locked.memo = QStringLiteral("秘密の所見");
        WriteVisit("2019", 2, locked);
        VisitEntry three = Visit("20191209", 1);
        three.memo = QStringLiteral("発熱, 早退\n様子見");
        WriteVisit("2019", 3, three);
        // Record 4 belongs to another month and shows only when that month, or no month, is
        // chosen.
        WriteVisit("2019", 4, Visit("20191120", 3));
    }
    // The texts of a column of the list grid's data rows.
    static QStringList column(TKitiranDialog& d, int c)
    {
        QStringList texts;
        for (const ListRow& row : d.list().rows)
            texts << row[c];
        return texts;
    }
    // Rows count from 1 here. The click lands on column 3, the data number, of grid row row - 1,
    // so it goes through the grid's own mouse handling.
    static void clickRow(TKitiranDialog& d, int row)
    {
        auto* grid = child<QTableView>(d, "SGlist");
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void trigger(TKitiranDialog& d, const char* item) { action(d, item)->trigger(); }

    // Given to each dialog; the rebuild test uses the main form's state instead.
    CarelogState state;
};

} // namespace

TEST_F(KitiranDialogTest, CreatedWithItsChoicesTitlesAndMenus)
{
    TKitiranDialog d(state, nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Tavor・保健記録・記録一覧"));
    auto* years = child<QComboBox>(d, "CBnendo");
    // There is one item for each year from 2006 to 2019, so 14, with the current year chosen. The
    // months run from 4月, yet the current text is a plain 12.
    ASSERT_EQ(years->count(), 14);
    EXPECT_EQ(years->itemText(0), "2006");
    EXPECT_EQ(years->itemText(13), "2019");
    EXPECT_EQ(years->currentText(), "2019");
    auto* months = child<QComboBox>(d, "CBmonth");
    EXPECT_EQ(months->count(), 12);
    EXPECT_EQ(months->itemText(0), QStringLiteral("4月"));
    EXPECT_EQ(months->currentText(), "12");
    auto* grid = child<QTableView>(d, "SGlist");
    EXPECT_EQ(grid->model()->columnCount(), 15);
    EXPECT_EQ(grid->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("生徒情報/担任"));
    EXPECT_EQ(grid->model()->headerData(11, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(grid->columnWidth(8), 196);
    const std::pair<const char*, const char*> items[] = {
        {"N3", "閉じる"},          {"N2", "履歴データ再構成"}, {"N6", "一覧ファイル出力"},
        {"N5", "一覧印刷（プレビューなし）"}, {"N7", "一覧印刷（プレビューあり）"}, {"N8", "プリンターの設定"},
        {"N12", "選択したデータの個票を印刷（プレビューなし）"}, {"N13", "選択したデータの個票を印刷（プレビューあり）"},
        {"N15", "プリンターの設定"},
    };
    for (const auto& [name, caption] : items)
        EXPECT_EQ(action(d, name)->text(), QString::fromUtf8(caption)) << name;
    // The PIN panel starts hidden, and the dialog must fit a 1280 by 720 screen.
    EXPECT_FALSE(child<QFrame>(d, "Pisecu")->isVisible());
    EXPECT_LE(d.width(), 1280);
    EXPECT_LE(d.height(), 720);
}

TEST_F(KitiranDialogTest, ShowingAndChangingTheChoicesBuildTheList)
{
    writeVisits();
    TKitiranDialog d(state, nullptr);
    // Nothing is built until the dialog is shown.
    EXPECT_TRUE(d.list().rows.isEmpty());
    d.show();
    EXPECT_EQ(column(d, 3), QStringList({"0001", "0002", "0003"}));
    EXPECT_EQ(column(d, 2), QStringList({QStringLiteral("通常"), QStringLiteral("秘密"), QStringLiteral("通常")}));
    EXPECT_EQ(child<QTableView>(d, "SGlist")->model()->rowCount(), 3);
    // Months start at 4月, so index 7 is 11月 and only record 4 is listed.
    child<QComboBox>(d, "CBmonth")->setCurrentIndex(7); // 11月
    EXPECT_EQ(column(d, 3), QStringList({"0004"}));
    // An empty month lists the whole year, all four records; a year without records gives none.
    child<QComboBox>(d, "CBmonth")->setEditText("");
    EXPECT_EQ(d.list().rows.size(), 4);
    child<QComboBox>(d, "CBnendo")->setEditText("2018");
    EXPECT_TRUE(d.list().rows.isEmpty());
}

TEST_F(KitiranDialogTest, ALockedRowOpensWithItsPinAndMarksFollowClicks)
{
    writeVisits();
    TKitiranDialog d(state, nullptr);
    d.show();
    auto* panel = child<QFrame>(d, "Pisecu");
    clickRow(d, 1);
    clickRow(d, 3);
    // A leading * marks a row, and clicking a marked open row unmarks it.
    EXPECT_EQ(column(d, 0), QStringList({"*1", "2", "*3"}));
    clickRow(d, 3);
    EXPECT_EQ(column(d, 0), QStringList({"*1", "2", "3"}));

    // A locked row opens the PIN panel instead of being marked, with the focus in the PIN field.
    clickRow(d, 2);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(d.focusWidget(), child<QLineEdit>(d, "Eipass"));
    typeInto(d, "Eipass", "124");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("パスワードが違います！")});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(editText(d, "Eipass"), "124");
    QTest::mouseClick(child<QLabel>(d, "LcloseIpanel"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    // While the row is locked, the memo column shows *** in place of the memo.
    EXPECT_EQ(d.list().rows[1][10], QStringLiteral("***"));

    clickRow(d, 2);
    typeInto(d, "Eipass", "123"); // the PIN 0123 without its leading zero
    EXPECT_FALSE(panel->isVisible());
    // The right PIN closes the panel, marks the row, shows it as ordinary and reveals the memo.
    EXPECT_EQ(d.list().rows[1][0], "*2");
    EXPECT_EQ(d.list().rows[1][2], QStringLiteral("通常"));
    EXPECT_EQ(d.list().rows[1][10], QStringLiteral("秘密の所見"));

    // A new build locks the row again and closes an open panel.
    clickRow(d, 2);
    ASSERT_FALSE(panel->isVisible()); // unlocked: the click marked it off
    child<QComboBox>(d, "CBmonth")->setEditText(QStringLiteral("12月"));
    clickRow(d, 2);
    ASSERT_TRUE(panel->isVisible());
    child<QComboBox>(d, "CBmonth")->setEditText("12");
    // Rebuilding the list, even for the same month, closes the open panel, and a PIN typed
    // afterwards unlocks nothing.
    EXPECT_FALSE(panel->isVisible());
    typeInto(d, "Eipass", "0123");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("パスワードが違います！")});
}

TEST_F(KitiranDialogTest, SelectAllLeavesLockedRowsUnmarked)
{
    writeVisits();
    TKitiranDialog d(state, nullptr);
    d.show();
    // Select-all marks only the open rows 1 and 3; delete-all clears every mark.
    QTest::mouseClick(child<QLabel>(d, "LselAll"), Qt::LeftButton);
    EXPECT_EQ(column(d, 0), QStringList({"*1", "2", "*3"}));
    QTest::mouseClick(child<QLabel>(d, "LdelAll"), Qt::LeftButton);
    EXPECT_EQ(column(d, 0), QStringList({"1", "2", "3"}));
}

TEST_F(KitiranDialogTest, PrintsHandOverAndOpenThePrintProgram)
{
    writeVisits();
    // An executable file named kirokuprint in the current folder is what each print action starts.
    const QString program = plat::currentFolder() + "/kirokuprint";
    writeBytes(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    TKitiranDialog d(state, nullptr);
    d.show();
    // N7 writes the list with the preview flag 1 and starts the program; N5 below writes 0.
    trigger(d, "N7");
    const QStringList head = tavor::decodeLines(readBytes(tavor::kPrintHandOverPath)).mid(0, 3);
    EXPECT_EQ(head, QStringList({QStringLiteral("2019年度12月の保健室利用記録一覧,2019/12/05"), "0,1",
                                 QStringLiteral("整理番号,担当者,秘密,データ番号,年月日曜,生徒情報/担任,利用時刻,利用時限,症状,処置,所見,")}));
    EXPECT_EQ(takeMessages(), QStringList{kPreviewOpens});
    EXPECT_EQ(plat::ShellSeam::takeStarts(), std::vector<QString>{program});
    trigger(d, "N5");
    EXPECT_EQ(tavor::decodeLines(readBytes(tavor::kPrintHandOverPath)).at(1), "0,0");
    EXPECT_EQ(takeMessages(), QStringList{kPrintOpens});
    EXPECT_EQ(plat::ShellSeam::takeStarts(), std::vector<QString>{program});

    // Sheets: only marked rows; none marked gives the message and no print.
    trigger(d, "N12");
    EXPECT_EQ(takeMessages(), QStringList{kNothing});
    EXPECT_TRUE(plat::ShellSeam::takeStarts().empty());
    // The clicks may come in any order: the sheets follow row order, after the title and flags,
    // with no header line.
    clickRow(d, 3);
    clickRow(d, 1);
    trigger(d, "N13");
    const QList<QStringList> sheets = kirokuprint::ReadExportFile(readBytes(tavor::kPrintHandOverPath));
    ASSERT_EQ(sheets.size(), 4);
    EXPECT_EQ(sheets[1], QStringList({"1", "1"}));
    EXPECT_EQ(sheets[2].at(0), "0001");
    EXPECT_EQ(sheets[3].at(0), "0003");
    // The memo's line break comes back as CRLF inside the sheet's memo field.
    EXPECT_EQ(sheets[3].at(18), QStringLiteral("発熱, 早退\r\n様子見"));
    EXPECT_EQ(takeMessages(), QStringList{kPreviewOpens});
    EXPECT_EQ(plat::ShellSeam::takeStarts(), std::vector<QString>{program});
}

TEST_F(KitiranDialogTest, MissingProgramOrPrintFolderAreReported)
{
    writeVisits();
    TKitiranDialog d(state, nullptr);
    d.show();
    // Without the program, the usual message still comes first, followed by the one naming the
    // missing program.
    trigger(d, "N5");
    EXPECT_EQ(takeMessages(),
              QStringList({kPrintOpens, QStringLiteral("TVQfphokenkiroku.xls を開くプログラム（kirokuprint）が"
                                                       "プログラムフォルダにありません！\nTavorの管理者に連絡をお願いします")}));
    // C:\TavorTmp cannot be made: the default error message, nothing opened.
    QDir(host(tavor::kPrintFolder)).removeRecursively();
    writeBytes(tavor::kPrintFolder, "a file in the way");
    trigger(d, "N5");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("フォルダ C:\\TavorTmp を作成できません。")});
    EXPECT_TRUE(plat::ShellSeam::takeStarts().empty());
}

TEST_F(KitiranDialogTest, TheListCsvGoesWhereTheNurseSaysAndTheCurrentFolderComesBack)
{
    writeVisits();
    TKitiranDialog d(state, nullptr);
    d.show();
    // An empty answer stands for a cancelled dialog and adds no message, as the single message
    // checked below shows.
    plat::DialogSeam::queueSaveFile("");
    trigger(d, "N6");
    const QString path = host("\\TavorData\\list.csv");
    plat::DialogSeam::queueSaveFile(path);
    // The current folder is moved before saving, and the dialog must set it back to the start
    // folder afterwards.
    QDir::setCurrent(drives->path());
    trigger(d, "N6");
    EXPECT_EQ(plat::currentFolder(), state.startFolder);
    // The file dialog gives a host path; the message names it as the nurse knows it.
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("D:\\TavorData\\list.csv に出力しました。")});
    const QList<QStringList> lines = kirokuprint::ReadExportFile(readBytes(path));
    ASSERT_EQ(lines.size(), 4); // title, header and the two open rows
    // Field 10 is the memo, kept whole, with its line break written as CRLF.
    EXPECT_EQ(lines[3].at(10), QStringLiteral("発熱, 早退\r\n様子見"));

    // A folder that is not there: the default error message, no success.
    plat::DialogSeam::queueSaveFile(host("\\TavorData\\none\\list.csv"));
    trigger(d, "N6");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("ファイル D:\\TavorData\\none\\list.csv を作成できません。")});

    // Typed into the file dialog: a path into a folder that is not there is
    // refused there, naming the folder, and nothing is written anywhere;
    // the path typed is where the list goes.
    plat::DialogSeam::queueTypedSaveFile("D:\\nofolder\\x.csv");
    trigger(d, "N6");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("フォルダ D:\\nofolder がありません。\nフォルダ名を確かめて下さい。")});
    EXPECT_FALSE(QFile::exists(host("D:\\x.csv")));
    EXPECT_FALSE(QFile::exists(host("D:\\nofolder")));
    // A typed name without an extension gets .csv added, and the same list is written there.
    plat::DialogSeam::queueTypedSaveFile("D:\\TavorData\\typed");
    trigger(d, "N6");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("D:\\TavorData\\typed.csv に出力しました。")});
    EXPECT_EQ(readBytes("D:\\TavorData\\typed.csv"), readBytes(path));

    // A year with no records gives kNothing and leaves the earlier file's four lines as they were.
    child<QComboBox>(d, "CBnendo")->setEditText("2018");
    plat::DialogSeam::queueSaveFile(path);
    trigger(d, "N6");
    EXPECT_EQ(takeMessages(), QStringList{kNothing});
    EXPECT_EQ(kirokuprint::ReadExportFile(readBytes(path)).size(), 4);
}

TEST_F(KitiranDialogTest, PrinterSetUpFromBothMenus)
{
    TKitiranDialog d(state, nullptr);
    // Two answers are queued, one for each menu item, and each item must count as a shown printer
    // setup.
    plat::DialogSeam::queuePrinterSetup(false);
    plat::DialogSeam::queuePrinterSetup(true);
    trigger(d, "N8");
    trigger(d, "N15");
    int shown = 0;
    for (const plat::ShownDialog& s : plat::DialogSeam::takeShown())
        shown += s.kind == plat::ShownDialog::Kind::PrinterSetup;
    EXPECT_EQ(shown, 2);
}

TEST_F(KitiranDialogTest, RebuildingTheCurrentYearGivesTheMainFormItsHistory)
{
    writeMasterData();
    // The visits come after the start (whose repair would link them in).
    TMainForm form;
    writeVisits();
    WriteVisit("2019", 5, Visit("20191210", 2), true); // a draft gets no line
    EXPECT_TRUE(form.state().history.isEmpty());
    TKitiranDialog& d = *form.kitiranDialog();
    trigger(d, "N2");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("2019年度の履歴ファイルを保存しました。")});
    // There are four lines, for records 1 to 4, with the draft left out. They are sorted before
    // comparing, since their order is not what is checked.
    ASSERT_EQ(form.state().history.size(), 4);
    QStringList numbers;
    for (const QString& line : form.state().history.plain())
        numbers << line.left(4);
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"0001", "0002", "0003", "0004"}));

    // Another year's rebuild leaves the main form's history alone.
    WriteVisit("2018", 1, Visit("20181205", 3));
    child<QComboBox>(d, "CBnendo")->setEditText("2018");
    trigger(d, "N2");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("2018年度の履歴ファイルを保存しました。")});
    EXPECT_EQ(form.state().history.size(), 4);
    child<QComboBox>(d, "CBnendo")->setEditText("");
    // An empty year text gives the NoYear message.
    trigger(d, "N2");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("年度を指定して下さい。")});
}

TEST_F(KitiranDialogTest, TypedYearsAndMonthsChooseButAddNoItem)
{
    writeVisits();
    TKitiranDialog d(state, nullptr);
    d.show();
    auto* years = child<QComboBox>(d, "CBnendo");
    auto* months = child<QComboBox>(d, "CBmonth");
    // Selects the edit text, types over it and presses Return, as a user entering a value would.
    const auto typeAndReturn = [](QComboBox* box, const QString& typed) {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    };
    typeAndReturn(years, "20x9");
    typeAndReturn(months, "13");
    // Neither box gains an item, and the year text that is not a number lists nothing.
    EXPECT_EQ(years->count(), 14);
    EXPECT_EQ(months->count(), 12);
    EXPECT_EQ(years->findText("20x9"), -1);
    EXPECT_EQ(months->findText("13"), -1);
    EXPECT_TRUE(d.list().rows.isEmpty());
    // Typed texts still choose: the year and the month of the list.
    typeAndReturn(years, "2019");
    typeAndReturn(months, "12");
    // Valid typed texts choose the list like items do, and still add no item.
    EXPECT_EQ(column(d, 3), QStringList({"0001", "0002", "0003"}));
    EXPECT_EQ(years->count(), 14);
    EXPECT_EQ(months->count(), 12);
}

TEST_F(KitiranDialogTest, ReplacedCharactersAreToldAndPathsShownAsTheNurseTypedThem)
{
    VisitEntry v = Visit();
    v.memo = QStringLiteral("熱😀é");
    WriteVisit("2019", 1, v);
    const QString program = plat::currentFolder() + "/kirokuprint";
    writeBytes(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    // Makes the folder that the save dialog's answer points into.
    plat::createFolder("\\import");
    TKitiranDialog d(state, nullptr);
    d.show();
    const QString note = QStringLiteral("\n（Shift-JISにない文字 2 文字は「?」に置き換えました。）");
    plat::DialogSeam::queueSaveFile("D:\\import\\hoken_2019_12.csv");
    trigger(d, "N6");
    // The same note on replaced characters is added to each message: the CSV save, the list print
    // and the sheet print.
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("D:\\import\\hoken_2019_12.csv に出力しました。") + note});
    // The saved memo holds two ? marks where the code page had no character.
    EXPECT_TRUE(readBytes("D:\\import\\hoken_2019_12.csv").contains(",\x94\x4d??,"));
    trigger(d, "N5");
    EXPECT_EQ(takeMessages(), QStringList{kPrintOpens + note});
    clickRow(d, 1);
    trigger(d, "N13");
    EXPECT_EQ(takeMessages(), QStringList{kPreviewOpens + note});
    // Drains the recorded starts so none are left for later checks.
    plat::ShellSeam::takeStarts();
}
