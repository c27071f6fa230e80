// The class grid, the pupil-ID list panel and the imports from Arkivo in the
// real window.
#include "formtest.h"

#include "rostermk/classgrid.h"

#include <QFileInfo>
#include <QLineEdit>
#include <sys/stat.h>

namespace {
// Shown after a class save or a grid save succeeds.
const QString kSaved = QStringLiteral("保存しました。");
// Shown after the pupil-ID list is saved.
const QString kIdSaved = QStringLiteral(
    "生徒ID順データファイルを更新しました。この作業ではクラス名簿ファイルは修正されません。別途、クラスデータの修正が必要です。");
// A class file's name is SEITO_ followed by the grade and a two-digit class: appending "3" gives
// SEITO_103 (grade 1, class 3), while class 15 is SEITO_115. This prefix therefore fits classes 1
// to 9 only.
const QString kClassPath = QStringLiteral("\\TavorData\\SEITO\\2019\\SEITO_10");
// The trailing 1 is the grade, so this is grade 1's pupil-ID list.
const QString kIdPath = QStringLiteral("\\TavorData\\SEITO\\2019\\SEITO_ID_1");

// n pupils of grade 1, class k: <key>,P<k>-<seat>,<id>.
QStringList pupils(int k, int n, int grade = 1)
{
    // Each line is key, name and ID: for k=3 and s=5 this gives "10305,P3-5,20190305". The seat is
    // taken modulo 100 so that it stays two digits.
    QStringList lines;
    for (int s = 1; s <= n; ++s)
        lines << QStringLiteral("%1%2%3,P%4-%5,2019%6")
                     .arg(grade)
                     .arg(k, 2, 10, QLatin1Char('0'))
                     .arg(s % 100, 2, 10, QLatin1Char('0'))
                     .arg(k)
                     .arg(s)
                     .arg(k * 100 + s, 4, 10, QLatin1Char('0'));
    return lines;
}
} // namespace

// The helpers find the grid, the ID panel and the drive combo by object name. cell, setCell and
// clickRow take 1-based grid rows and subtract one to reach the table's 0-based rows.
class EditorsTest : public RostermkFormTest {
protected:
    QTableWidget* grid(TMainForm& form) { return get<QTableWidget>(form, "SGclass"); }
    QString cell(TMainForm& form, int row, int column)
    {
        // A cell that was never filled has no item and reads as an empty string.
        const QTableWidgetItem* item = grid(form)->item(row - 1, column);
        return item ? item->text() : QString();
    }
    void setCell(TMainForm& form, int row, int column, const QString& text)
    {
        // The item must already exist at that cell, because it is used without a check.
        grid(form)->item(row - 1, column)->setText(text);
    }
    void clickRow(TMainForm& form, int row)
    {
        QTableWidget* g = grid(form);
        // The click goes to the centre of the row's name cell, so the row is scrolled into view
        // first.
        g->scrollToItem(g->item(row - 1, kColName));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row - 1, kColName)).center());
    }
    QStringList column(TMainForm& form, int c, int rows)
    {
        QStringList out;
        for (int r = 1; r <= rows; ++r)
            out << cell(form, r, c);
        return out;
    }
    // In the tests that follow, Enter in the grid is what enables Bsave after an edit.
    void pressEnter(TMainForm& form) { QTest::keyClick(grid(form), Qt::Key_Return); }
    void writeClass(int k, const QStringList& lines, const QString& tannin = QStringLiteral("1001,佐藤"))
    {
        // The first line of a class file is its homeroom line, and the pupil lines follow it.
        writeBytes(kClassPath + QString::number(k), cp932Lines(QStringList{tannin} + lines));
    }
    void chooseDrive(TMainForm& form, const QString& letter)
    {
        QComboBox* box = combo(form, "DCBarkivo");
        const int index = box->findData(letter);
        ASSERT_GE(index, 0) << letter.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, since Qt emits that signal only for user
        // choices. It is emitted here so the form reacts as it would to a user.
        emit box->activated(index);
    }
    QListWidget* idList(TMainForm& form) { return get<QListWidget>(form, "LBseitoID"); }
    void clickIdLine(TMainForm& form, int row)
    {
        // Unlike the grid helpers, this row is the list's 0-based index.
        QListWidget* list = idList(form);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    QLineEdit* idEditor(TMainForm& form) { return get<QLineEdit>(form, "EseitoIDdata"); }
    // The enabled state of the ID panel's controls, in the order of its state table.
    std::vector<bool> idControls(TMainForm& form)
    {
        // These are the edit, delete, add, add-link and save controls, in that order.
        std::vector<bool> out;
        for (const char* name : {"BeditIdData", "BdelIdData", "BaddIdData", "LaddIdData", "BsaveIdData"})
            out.push_back(get(form, name)->isEnabled());
        return out;
    }
};

TEST_F(EditorsTest, OpeningDeletingAndSavingAClass)
{
    writeClass(3, pupils(3, 30));
    writeClass(2, pupils(2, 25));
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    // "--" shows that no class is open in the grid.
    EXPECT_EQ(text(*form, "LgridCL"), "--");
    click(*form, "Bedit03");
    EXPECT_EQ(text(*form, "LgridCL"), "3");
    // The number column counts pupils from 1, so the 30th row reads "30".
    EXPECT_EQ(cell(*form, 30, kColNumber), "30");
    EXPECT_EQ(cell(*form, 1, kColGrade) + cell(*form, 1, kColClass) + cell(*form, 1, kColSeat), "10301");
    EXPECT_EQ(cell(*form, 30, kColName), "P3-30");

    // Class 2 right after: the rows after its 25 pupils are empty.
    click(*form, "Bedit02");
    EXPECT_EQ(cell(*form, 25, kColName), "P2-25");
    // Opening a smaller class clears the rows that the previous class had filled.
    EXPECT_EQ(column(*form, kColName, 30).mid(25), QStringList({"", "", "", "", ""}));

    click(*form, "Bedit03");
    // Bdel stays disabled until a row is clicked, and is disabled again after the delete.
    EXPECT_FALSE(button(*form, "Bdel")->isEnabled());
    clickRow(*form, 5);
    ASSERT_TRUE(button(*form, "Bdel")->isEnabled());
    click(*form, "Bdel");
    EXPECT_FALSE(button(*form, "Bdel")->isEnabled());
    EXPECT_EQ(cell(*form, 5, kColName), "P3-6");
    EXPECT_EQ(cell(*form, 29, kColNumber), "29");
    EXPECT_EQ(cell(*form, 30, kColName), "");
    // A delete changes only the grid; the file keeps all 30 pupils until a save.
    EXPECT_EQ(readBytes(kClassPath + "3"), cp932Lines(QStringList{QStringLiteral("1001,佐藤")} + pupils(3, 30)));

    // A correction, a gap, a seat typed in full-width digits; Enter enables the save.
    setCell(*form, 1, kColName, QStringLiteral("青木　蓮"));
    // After the delete, row 29 holds seat 30, so emptying it drops that pupil.
    setCell(*form, 29, kColName, "");
    setCell(*form, 40, kColGrade, "1");
    setCell(*form, 40, kColClass, "3");
    // The full-width "４０" is stored as seat 40, which gives the key 10340.
    setCell(*form, 40, kColSeat, QStringLiteral("４０"));
    setCell(*form, 40, kColName, "NEW");
    EXPECT_TRUE(form->unsavedPupils());
    // The form already counts the edits as unsaved, but Bsave stays disabled until Enter is
    // pressed.
    EXPECT_FALSE(button(*form, "Bsave")->isEnabled());
    pressEnter(*form);
    ASSERT_TRUE(button(*form, "Bsave")->isEnabled());
    click(*form, "Bsave");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    QStringList expected = pupils(3, 30);
    expected.removeAt(4);  // seat 5 deleted
    expected.removeAt(28); // row 29 emptied: seat 30
    expected[0] = QStringLiteral("10301,青木　蓮,20190301");
    expected << "10340,NEW,";
    // No homeroom list: the teacher box, and so the homeroom line, is empty.
    EXPECT_EQ(readBytes(kClassPath + "3"), cp932Lines(QStringList{""} + expected));
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass03")), expected);
    // After a successful save the grid is closed: the label returns to "--" and the cells are
    // cleared.
    EXPECT_EQ(text(*form, "LgridCL"), "--");
    EXPECT_EQ(cell(*form, 1, kColName), "");
    EXPECT_FALSE(form->unsavedPupils());

    // With no class in the grid a save writes nothing.
    QFile::remove(host(kClassPath + "3"));
    click(*form, "Bsave");
    EXPECT_EQ(readBytes(kClassPath + "3"), "<missing>");
}

TEST_F(EditorsTest, GridSaveRefusesBadCellsAndKeepsTheFile)
{
    writeClass(1, pupils(1, 3));
    const QByteArray before = readBytes(kClassPath + "1");
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    click(*form, "Bedit01");
    // Enter is pressed once here so that Bsave is enabled for every case below.
    pressEnter(*form);
    const QString badNumber = QStringLiteral(
        "2行目の年・組・席が正しくありません。年は1～14、組は1～20、席は1～99の数字で入力して下さい。保存していません。");
    struct Case {
        int column;
        QString value;
        QString message;
    };
    const Case cases[] = {
        {kColSeat, "100", badNumber},
        {kColClass, "", badNumber},
        {kColId, "2019 0102", UnstorableText(QStringLiteral("2行目の生徒ID"))},
        {kColName, "\"P1-2", UnstorableText(QStringLiteral("2行目の氏名"))},
        {kColName, "A,B", UnstorableText(QStringLiteral("2行目の氏名"))},
        {kColName, "A\tB", UnstorableText(QStringLiteral("2行目の氏名"))},
        {kColName, QStringLiteral("𠮷田"), UnstorableText(QStringLiteral("2行目の氏名"))},
        {kColName, QStringLiteral("😀"), UnstorableText(QStringLiteral("2行目の氏名"))},
    };
    for (const Case& c : cases) {
        // Each case puts the old value back afterwards, so the next case sees only its own bad
        // cell.
        const QString old = cell(*form, 2, c.column);
        setCell(*form, 2, c.column, c.value);
        click(*form, "Bsave");
        EXPECT_EQ(takeMessages(), QStringList({c.message})) << c.value.toStdString();
        // A refused save leaves the file byte for byte as it was read.
        EXPECT_EQ(readBytes(kClassPath + "1"), before);
        EXPECT_EQ(text(*form, "LgridCL"), "1"); // the grid keeps its content
        setCell(*form, 2, c.column, old);
    }

    // A file that cannot be written: the platform's error, the grid and the class list kept.
    setCell(*form, 2, kColName, QStringLiteral("石井 結衣"));
    // With the SEITO folder gone, the save fails while creating the year folder, and the
    // platform's message is shown.
    QDir(host("\\TavorData\\SEITO")).removeRecursively();
    click(*form, "Bsave");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("フォルダ \\TavorData\\SEITO\\2019 を作成できません。")}));
    EXPECT_EQ(text(*form, "LgridCL"), "1");
    // The grid still holds the half-width blank as typed; it becomes full-width only in the saved
    // file.
    EXPECT_EQ(cell(*form, 2, kColName), QStringLiteral("石井 結衣"));
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass01")), pupils(1, 3));
    EXPECT_TRUE(form->unsavedPupils());

    // A blank in the name is stored as the full-width blank.
    QDir().mkpath(host("\\TavorData\\SEITO\\2019"));
    click(*form, "Bsave");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    QStringList saved = pupils(1, 3);
    saved[1] = QStringLiteral("10102,石井　結衣,20190102");
    EXPECT_EQ(readBytes(kClassPath + "1"), cp932Lines(QStringList{""} + saved));
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass01")), saved);
}

// Pupils imported from a CSV file in UTF-8, one class each, whose values do
// not read back; and teacher boxes typed by hand.
TEST_F(EditorsTest, EveryRosterWriterRefusesWhatWouldNotReadBack)
{
    writeBytes(kSchoolPath, cp932Lines(schoolLines(3, 8)));
    const QStringList csv = {
        "20190001,1,1,1,\"\"\"A\"",        // a leading quote
        "20190002,1,2,1,\"A,B\"",            // a comma
        "20190003,1,3,1,\"A\tB\"",          // a control character
        QStringLiteral("20190004,1,4,1,𠮷田"), // beyond the code page
        QStringLiteral("20190005,1,5,1,😀"),
        "\"2019 0006\",1,6,1,F",             // a blank in an ID
        QStringLiteral("20190007,1,7,1,\"青木 蓮\""), // a blank in a name: the full-width blank
    };
    // The file starts with a UTF-8 byte order mark, and each line ends in CRLF.
    QByteArray bytes = "\xEF\xBB\xBF";
    for (const QString& line : csv)
        bytes += line.toUtf8() + "\r\n";
    writeBytes("D:\\import\\pupils.csv", bytes);
    writeClass(8, {"10801,H,20190008"});
    QDir().mkpath(host("\\TavorData\\SEITO\\2019"));
    const auto filesBefore = plat::listFiles("\\TavorData\\SEITO\\2019");
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    importPupils(*form, "D:\\import\\pupils.csv");
    // Class 7's pupil has only a blank in the name, and the import stores it as the full-width
    // blank.
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass07")), QStringList({QStringLiteral("10701,青木　蓮,20190007")}));

    // The import read the quoted "A,B" as one field, but the stored line would have four fields,
    // so class 2 is refused as too many fields rather than as unstorable.
    const std::pair<const char*, QString> classSaves[] = {
        {"Bsave01", UnstorableText(QStringLiteral("1組の1行目の氏名"))},
        {"Bsave02", QStringLiteral("2組の1行目に項目が多すぎます（3項目まで）。氏名などにカンマ（,）は使用できません。")},
        {"Bsave03", UnstorableText(QStringLiteral("3組の1行目の氏名"))},
        {"Bsave04", UnstorableText(QStringLiteral("4組の1行目の氏名"))},
        {"Bsave05", UnstorableText(QStringLiteral("5組の1行目の氏名"))},
        {"Bsave06", UnstorableText(QStringLiteral("6組の1行目の生徒ID"))},
    };
    for (const auto& [save, message] : classSaves) {
        click(*form, save);
        EXPECT_EQ(takeMessages(), QStringList({message})) << save;
    }
    // The bulk save and the ID list's save meet the ID list's first line
    // first: the ID with a blank sorts before the others.
    click(*form, "BsaveAll");
    click(*form, "LhyouziIP");
    form->BsaveIdDataClick();
    // The bulk save and the ID list's save each report the same ID-list line, one message per
    // save.
    EXPECT_EQ(takeMessages(), QStringList({UnstorableText(QStringLiteral("生徒IDリストの1行目の生徒ID")),
                                           UnstorableText(QStringLiteral("生徒IDリストの1行目の生徒ID"))}));
    // No save of this grade wrote any file, not even for the classes whose lines were valid.
    EXPECT_EQ(plat::listFiles("\\TavorData\\SEITO\\2019"), filesBefore); // nothing written
    EXPECT_EQ(readBytes(kClassPath + "8"), cp932Lines({QStringLiteral("1001,佐藤"), "10801,H,20190008"}));

    // Teacher boxes typed by hand: the class save, the bulk save and the homeroom list.
    auto* box = get<QLineEdit>(*form, "Etan08");
    // A comma inside the teacher's name gives a third field, and both the class save and the
    // homeroom list refuse it.
    box->setText(QStringLiteral("1001,佐藤,一郎"));
    emit box->textEdited(box->text());
    click(*form, "Bsave08");
    form->BmakeTanListClick();
    const QString tooMany =
        QStringLiteral("8組の担任に項目が多すぎます（2項目まで）。氏名などにカンマ（,）は使用できません。");
    EXPECT_EQ(takeMessages(), QStringList({tooMany, tooMany}));
    box->setText(QStringLiteral("1001,佐藤 一郎"));
    emit box->textEdited(box->text());
    click(*form, "Bsave08");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    // Class 8's save writes the teacher's blank as the full-width blank and keeps the pupil line.
    EXPECT_EQ(readBytes(kClassPath + "8"), cp932Lines({QStringLiteral("1001,佐藤　一郎"), "10801,H,20190008"}));
    // The box is updated to the stored form after the save.
    EXPECT_EQ(tannin(*form, 8), QStringLiteral("1001,佐藤　一郎"));
    // The homeroom list is still missing, because its only attempt above was refused.
    EXPECT_EQ(readBytes(QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_1")), "<missing>");
}

TEST_F(EditorsTest, TheTeacherListStoresNamesByTheSameRule)
{
    writeBytes("D:\\import\\syokuin.csv",
               cp932Lines({QStringLiteral("1001,\"佐藤 一郎\""), QStringLiteral("1002,\"鈴木,花子\"")}));
    auto form = start();
    importStaff(*form, "D:\\import\\syokuin.csv");
    // The quoted comma stays inside the name, so the second teacher line has three fields and is
    // refused at save time.
    EXPECT_EQ(form->teacherList().lines, QStringList({QStringLiteral("1001,佐藤　一郎"), QStringLiteral("1002,鈴木,花子")}));
    click(*form, "BsaveSensei");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral(
                                  "先生一覧の2行目に項目が多すぎます（2項目まで）。氏名などにカンマ（,）は使用できません。")}));
    EXPECT_EQ(readBytes(kSenseiPath), "<missing>");
}

TEST_F(EditorsTest, InputMethodCharactersInTheGridAreSavedAsCodePage932HoldsThem)
{
    writeClass(1, pupils(1, 1));
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    click(*form, "Bedit01");
    QTableWidget* g = grid(*form);
    g->editItem(g->item(0, kColName));
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    editor->del();
    // The wave dash, minus sign, yen sign and overline typed here have no direct place in code
    // page 932. The expected bytes below show each one stored as the code page's full-width form.
    typeAsUser(editor, QStringLiteral("8:30\u301C15:30\u2212\u00A5\u203E"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid takes the edit once the key is handled
    click(*form, "Bsave");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    // ～ － ￥ ￣ in code page 932.
    EXPECT_EQ(readBytes(kClassPath + "1"),
              QByteArray("\r\n10101,8:30\x81\x60" "15:30\x81\x7C\x81\x8F\x81\x50,20190101\r\n"));
}

TEST_F(EditorsTest, TheClassesOwnSaveAndTheGradeChange)
{
    writeClass(1, pupils(1, 2));
    writeBytes("\\TavorData\\SEITO\\2019\\SEITO_201", cp932Lines({"", "20101,OTHER,20180001"}));
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    // A class with no pupils: only its homeroom line.
    click(*form, "Bsave04");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    // An empty class is written as just its empty homeroom line.
    EXPECT_EQ(readBytes(kClassPath + "4"), "\r\n");
    click(*form, "Lright");
    click(*form, "Bsave15"); // above the class count too
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    // Class 15's file name has the grade, 1, followed by 15.
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_115"), "\r\n");

    // "編集" of class 15 while the ID list is shown switches to the grid.
    click(*form, "LhyouziIP");
    EXPECT_TRUE(get(*form, "Pother")->isVisible());
    EXPECT_FALSE(get(*form, "PclassID")->isVisible());
    click(*form, "Bedit15");
    EXPECT_TRUE(get(*form, "PclassID")->isVisible());
    EXPECT_FALSE(get(*form, "Pother")->isVisible());
    click(*form, "Lleft");

    // Another grade closes the class in the grid: its pupils never reach grade 2's file.
    click(*form, "Bedit01");
    pressEnter(*form);
    choose(*form, "CBgrade", QStringLiteral("2学年"));
    EXPECT_EQ(text(*form, "LgridCL"), "--");
    EXPECT_EQ(cell(*form, 1, kColName), "");
    click(*form, "Bsave");
    // Grade 2's class 1 file is untouched, because the grid closed when the grade changed.
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_201"), cp932Lines({"", "20101,OTHER,20180001"}));
}

TEST_F(EditorsTest, SixCharacterKeysAndLongClassLists)
{
    writeBytes(kSchoolPath, cp932Lines(schoolLines(12, 5)));
    writeBytes("\\TavorData\\SEITO\\2019\\SEITO_1001", cp932Lines({"", "100105,TEN,20100001"}));
    QStringList many;
    for (int i = 1; i <= 120; ++i)
        many << QStringLiteral("102%1,P%2,2019%3").arg((i - 1) % 99 + 1, 2, 10, QLatin1Char('0')).arg(i).arg(i, 4, 10, QLatin1Char('0'));
    writeClass(2, many);
    auto form = start();

    choose(*form, "CBgrade", QStringLiteral("10学年"));
    click(*form, "Bedit01");
    // A six-character key splits into a two-digit grade: 100105 becomes 10, 01 and 05.
    EXPECT_EQ(column(*form, kColGrade, 1) + column(*form, kColClass, 1) + column(*form, kColSeat, 1),
              QStringList({"10", "01", "05"}));
    setCell(*form, 1, kColSeat, "6");
    pressEnter(*form);
    click(*form, "Bsave");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_1001"), cp932Lines({"", "100106,TEN,20100001"}));

    choose(*form, "CBgrade", QStringLiteral("1学年"));
    click(*form, "Bedit02");
    // The grid grows past 99 rows to hold all 120 lines.
    EXPECT_EQ(grid(*form)->rowCount(), 120);
    EXPECT_EQ(cell(*form, 120, kColName), "P120");
    click(*form, "Bsave");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    // All 120 lines come back in order, including the repeated keys.
    EXPECT_EQ(readBytes(kClassPath + "2"), cp932Lines(QStringList{""} + many));
    // After the save the grid returns to its usual 99 rows.
    EXPECT_EQ(grid(*form)->rowCount(), 99);
}

TEST_F(EditorsTest, IdListPanelEditsAndSaves)
{
    QStringList ids;
    // ID 20190005 is left out here so it can be added later in its sorted place.
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 10})
        ids << QStringLiteral("201900%1,N%2,101%3").arg(i, 2, 10, QLatin1Char('0')).arg(i).arg(i, 2, 10, QLatin1Char('0'));
    writeBytes(kIdPath, cp932Lines(ids));
    auto form = start();

    // Before a grade is chosen there is no file to save to.
    click(*form, "LhyouziIP");
    click(*form, "LaddIdData");
    QTest::keyClicks(idEditor(*form), "20190011,X,10111");
    click(*form, "BaddIdData");
    form->BsaveIdDataClick();
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("最初に処理する学年を指定して下さい。")}));
    // The ID list's file name ends in the grade, and with no grade chosen nothing is written.
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_ID_0"), "<missing>");

    choose(*form, "CBgrade", QStringLiteral("1学年"));
    // Choosing the grade loads the list from the file, and the line added before any grade was
    // chosen is gone.
    EXPECT_EQ(items(idList(*form)), ids);
    // In the idle state only the add link and the save are enabled.
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, false, true, true}));

    // Added in its sorted place.
    click(*form, "LaddIdData");
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, true, true, true}));
    QTest::keyClicks(idEditor(*form), "20190005,N5,10105");
    click(*form, "BaddIdData");
    EXPECT_EQ(items(idList(*form)).at(4), "20190005,N5,10105");
    EXPECT_EQ(idEditor(*form)->text(), "");
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, false, true, true}));

    // Replaced in place.
    clickIdLine(*form, 1);
    EXPECT_EQ(idEditor(*form)->text(), "20190002,N2,10102");
    // Selecting a line puts it in the editor, enables edit and delete, and disables the add link.
    EXPECT_EQ(idControls(*form), std::vector<bool>({true, true, false, false, true}));
    idEditor(*form)->setText("20190099,N99,10199");
    click(*form, "BeditIdData");
    EXPECT_EQ(items(idList(*form)).at(1), "20190099,N99,10199");
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, false, true, true}));

    // Refused lines change nothing.
    const QString notALine = QStringLiteral(
        "生徒IDリストの行は「生徒ID,氏名,組番号」の3項目を、半角のカンマ2つで区切って入力して下さい（例：20190001,山田　太郎,10101）。");
    // A wrong number of fields gets the format message. A field that would not read back is
    // refused by the name of that field.
    const std::pair<QString, QString> refused[] = {
        {"", notALine},
        {"20190012,N12", notALine},
        {"a,b,c,d", notALine},
        {"\"a,b\",c", UnstorableText(QStringLiteral("追加する行の生徒ID"))},
        {"20190012,\"N12,10112", UnstorableText(QStringLiteral("追加する行の氏名"))},
        {"20190012,N12,101 12", UnstorableText(QStringLiteral("追加する行の組番号"))},
        {QStringLiteral("20190012,N\t12,10112"), UnstorableText(QStringLiteral("追加する行の氏名"))},
        {QStringLiteral("20190012,𠮷田,10112"), UnstorableText(QStringLiteral("追加する行の氏名"))},
        {QStringLiteral("20190012😀,N12,10112"), UnstorableText(QStringLiteral("追加する行の生徒ID"))},
    };
    for (const auto& [bad, message] : refused) {
        click(*form, "LaddIdData");
        idEditor(*form)->setText(bad);
        click(*form, "BaddIdData");
        EXPECT_EQ(takeMessages(), QStringList({message})) << bad.toStdString();
        // After each refusal the list still has its 10 lines.
        EXPECT_EQ(idList(*form)->count(), 10) << bad.toStdString();
    }
    clickIdLine(*form, 1);
    idEditor(*form)->setText(QStringLiteral("20190099,N99,101,99"));
    click(*form, "BeditIdData");
    EXPECT_EQ(takeMessages(), QStringList({notALine}));
    // When a line is edited in place, the refusal names it by list position: index 1 is "2行目".
    idEditor(*form)->setText(QStringLiteral("20190099,N99,101 99"));
    click(*form, "BeditIdData");
    EXPECT_EQ(takeMessages(), QStringList({UnstorableText(QStringLiteral("生徒IDリストの2行目の組番号"))}));
    EXPECT_EQ(items(idList(*form)).at(1), "20190099,N99,10199");
    click(*form, "BcanIdData");

    // A blank in the name is the full-width blank of stored names.
    click(*form, "LaddIdData");
    idEditor(*form)->setText(QStringLiteral("20190011,青木 蓮,10111"));
    click(*form, "BaddIdData");
    // The added line sorts last, at index 10.
    EXPECT_EQ(items(idList(*form)).at(10), QStringLiteral("20190011,青木　蓮,10111"));
    clickIdLine(*form, 10);
    click(*form, "BdelIdData");
    // The temporary line is deleted again, and the panel is reset, before the next step.
    click(*form, "BcanIdData");

    // Deleted; the add link stays disabled until "中止".
    clickIdLine(*form, 9);
    click(*form, "BdelIdData");
    EXPECT_EQ(idList(*form)->count(), 9);
    // After a delete even the add link stays disabled until the panel is reset with BcanIdData.
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, false, false, true}));
    click(*form, "BcanIdData");
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, false, true, true}));
    EXPECT_TRUE(form->unsavedPupils());

    click(*form, "BsaveIdData");
    EXPECT_EQ(takeMessages(), QStringList({kIdSaved}));
    EXPECT_FALSE(form->unsavedPupils());
    // After a save the save control is disabled until the next change.
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, false, true, false}));
    QStringList saved = ids;
    saved.insert(4, "20190005,N5,10105");
    saved[1] = "20190099,N99,10199";
    saved.removeLast();
    EXPECT_EQ(readBytes(kIdPath), cp932Lines(saved));
    // Closing the ID panel brings the class panel back into view.
    click(*form, "LclosePid");
    EXPECT_TRUE(get(*form, "PclassID")->isVisible());

    // No school-year folder: the platform's error and no save message.
    QDir(host("\\TavorData\\SEITO\\2019")).removeRecursively();
    click(*form, "LhyouziIP");
    // A delete makes the list changed again, so the save is tried and fails while creating the
    // file.
    clickIdLine(*form, 0);
    click(*form, "BdelIdData");
    click(*form, "BsaveIdData");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("ファイル \\TavorData\\SEITO\\2019\\SEITO_ID_1 を作成できません。")}));
}

class ArkivoFormTest : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        // The folder is written in another letter case, so the reader must find it without
        // matching case. The two numbered records are the ones probed by number. other.txt is
        // picked up only by the folder scan, and grade2 is a grade-2 pupil.
        const QString folder = "X:\\arkvstore\\KASIDASI\\s19\\";
        writeBytes(folder + "1007190005", cp932Lines({"1,1007190005", "4,1", "5,3", "6,12", "7,NAME5"}));
        writeBytes(folder + "1007190006", cp932Lines({"1,1007190006", "4,1", "5,1", "6,1", "7,NAME6"}));
        writeBytes(folder + "other.txt", cp932Lines({"1,1007190042", "4,1", "5,2", "6,3", "7,NAME42"}));
        writeBytes(folder + "grade2", cp932Lines({"1,1007190050", "4,2", "5,1", "6,1", "7,GRADE2"}));
    }
};

TEST_F(ArkivoFormTest, TheDriveChoiceSwitchesTheImportToTheNumberedRecords)
{
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    trigger(*form, "N5");
    // No Arkivo drive has been chosen yet.
    EXPECT_EQ(text(*form, "LarkDrv"), "--");
    auto* nasi = get<QRadioButton>(*form, "RBidnasi");
    // The click lands near the left edge, on the radio button's indicator.
    QTest::mouseClick(nasi, Qt::LeftButton, {}, QPoint(8, nasi->height() / 2));
    chooseDrive(*form, "X");
    // Choosing a drive sets the import-source flag and checks RBidari.
    EXPECT_TRUE(form->importSourceFlag());
    EXPECT_EQ(text(*form, "LarkDrv"), "X:");
    EXPECT_TRUE(get<QRadioButton>(*form, "RBidari")->isChecked());

    // No file dialog from now on: the school number first, typed with the
    // input method off.
    click(*form, "BinportSeito");
    // With a drive chosen, the pupil import asks for the Arkivo school number instead of opening a
    // file dialog.
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("Arkivoの学校番号を指定して下さい。")}));
    auto* school = get<QLineEdit>(*form, "EarkScl");
    EXPECT_FALSE(takesInputMethod(school));
    EXPECT_TRUE(takesInputMethod(get(*form, "EseitoIDdata"))); // names are typed through it
    QTest::keyClicks(school, "8");
    click(*form, "BinportSeito");
    // School 8 has no records here, so the import fails and the staging panel Pkari stays hidden.
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("Arkivoの生徒データを読み込むことができませんでした！")}));
    EXPECT_FALSE(get(*form, "Pkari")->isVisible());

    get<QLineEdit>(*form, "EarkScl")->setText("7");
    click(*form, "BinportSeito");
    EXPECT_EQ(form->importMode(), kPupilImport);
    EXPECT_TRUE(get(*form, "Pkari")->isVisible());
    EXPECT_FALSE(get(*form, "LsenseiExp")->isVisible());
    // Only the numbered records of school 7 are staged, in the form ID, grade, two-digit class,
    // two-digit seat, name. other.txt and grade2 are not among them.
    EXPECT_EQ(items(get<QListWidget>(*form, "LBkari")), QStringList({"20190005,1,03,12,NAME5", "20190006,1,01,01,NAME6"}));
    click(*form, "LkariOK");
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass03")), QStringList({"10312,NAME5,20190005"}));
    // Confirming the staged pupils adds class 3's line and writes both pupils to the ID list with
    // their keys.
    EXPECT_EQ(form->workspace().ids.lines(), QStringList({"20190005,NAME5,10312", "20190006,NAME6,10101"}));
    EXPECT_TRUE(button(*form, "BsaveAll")->isEnabled());
}

TEST_F(ArkivoFormTest, FolderScanIntoTheClassListsAndTheIdList)
{
    writeBytes(kIdPath, cp932Lines({"20190001,KEPT,10101"}));
    auto form = start();
    trigger(*form, "N5");
    click(*form, "LinportFromArk");
    // The folder scan needs a grade first, then a drive.
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("最初に処理する学年を指定して下さい。")}));
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    click(*form, "LinportFromArk");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("Arkivo共有ドライブを指定して下さい。共有ドライブに、あらかじめネットワークドライブ名を割り当てておく必要があります。")}));

    chooseDrive(*form, "C"); // no Arkivo there: the ID list stays
    click(*form, "LinportFromArk");
    // The C drive has no Arkivo folder for the year, so the ID list and the disabled bulk save
    // stay as they were.
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("この年度の生徒情報が見つかりません！")}));
    EXPECT_EQ(form->workspace().ids.lines(), QStringList({"20190001,KEPT,10101"}));
    EXPECT_FALSE(button(*form, "BsaveAll")->isEnabled());

    chooseDrive(*form, "X");
    // Scanning twice gives the same lists, so no pupil is added a second time.
    for (int scan = 0; scan < 2; ++scan) {
        click(*form, "LinportFromArk");
        EXPECT_EQ(items(get<QListWidget>(*form, "LBclass01")), QStringList({"10101,NAME6,20190006"}));
        EXPECT_EQ(items(get<QListWidget>(*form, "LBclass02")), QStringList({"10203,NAME42,20190042"}));
        // After the scan the ID list holds only the scanned pupils of grade 1, without the KEPT
        // line that was loaded before. The grade-2 record is left out.
        EXPECT_EQ(items(idList(*form)),
                  QStringList({"20190005,NAME5,10312", "20190006,NAME6,10101", "20190042,NAME42,10203"}));
    }
    ASSERT_TRUE(button(*form, "BsaveAll")->isEnabled());
    click(*form, "BsaveAll");
    EXPECT_EQ(takeMessages(), QStringList({kRostersSaved}));
    EXPECT_EQ(readBytes(kIdPath), cp932Lines({"20190005,NAME5,10312", "20190006,NAME6,10101", "20190042,NAME42,10203"}));
    EXPECT_EQ(readBytes(kClassPath + "3"), cp932Lines({"", "10312,NAME5,20190005"}));
}

TEST_F(EditorsTest, AGradeWhoseFilesFailToLoadLeavesNothingToSave)
{
    writeClass(1, pupils(1, 2));
    writeBytes("D:\\import\\pupils.csv", cp932Lines({"20190009,1,1,9,NEW"}));
    // Grade 2 has its homeroom list and class 1, and a pipe where its pupil-ID
    // list should be: it is there, but nothing can be read from it.
    const QString tanList = QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_2");
    const QString class201 = QStringLiteral("\\TavorData\\SEITO\\2019\\SEITO_201");
    const QString ids2 = QStringLiteral("\\TavorData\\SEITO\\2019\\SEITO_ID_2");
    writeBytes(tanList, cp932Lines({QStringLiteral("1,1005,佐藤"), "2,", "3,", "4,", "5,", "6,", "7,", "8,", "9,", "10,"}));
    writeBytes(class201, cp932Lines({QStringLiteral("1005,佐藤"), "20101,P,20180001"}));
    // A named pipe at the ID-list path exists but cannot be read as a file, so loading grade 2
    // fails.
    ASSERT_EQ(::mkfifo(QFile::encodeName(host(ids2)).constData(), 0644), 0);
    const QByteArray tanBefore = readBytes(tanList);
    const QByteArray classBefore = readBytes(class201);
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    importPupils(*form, "D:\\import\\pupils.csv");
    ASSERT_TRUE(button(*form, "BsaveAll")->isEnabled());

    choose(*form, "CBgrade", QStringLiteral("2学年"));
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("ファイル \\TavorData\\SEITO\\2019\\SEITO_ID_2 を開けません。")}));
    // After the failed load every class list and teacher box of grade 2 is empty.
    for (int k = 1; k <= 20; ++k) {
        EXPECT_TRUE(form->workspace().classes[k].isEmpty()) << k;
        EXPECT_EQ(tannin(*form, k), "") << k;
    }
    // The bulk save, enabled by grade 1's import, is disabled for grade 2.
    EXPECT_FALSE(button(*form, "BsaveAll")->isEnabled());

    // Every save of the grade is refused: the bulk save, a class's own save,
    // the grid save, the ID list's save and the homeroom list.
    const QString refused = QStringLiteral(
        "この学年のデータを読み込めなかったため、保存できません。ファイルを確かめてから、学年を選び直して下さい。");
    form->BsaveAllClick();
    click(*form, "Bsave01");
    click(*form, "Bedit01");
    setCell(*form, 1, kColGrade, "2");
    setCell(*form, 1, kColClass, "1");
    setCell(*form, 1, kColSeat, "1");
    setCell(*form, 1, kColName, "NEW");
    pressEnter(*form);
    click(*form, "Bsave");
    click(*form, "LhyouziIP");
    click(*form, "LaddIdData");
    idEditor(*form)->setText("20180002,Q,20102");
    click(*form, "BaddIdData");
    form->BsaveIdDataClick();
    form->BmakeTanListClick();
    // The five refusals come in the order the saves were tried, and none of them writes.
    EXPECT_EQ(takeMessages(), QStringList({refused, refused, refused, refused, refused}));
    EXPECT_EQ(readBytes(tanList), tanBefore);
    EXPECT_EQ(readBytes(class201), classBefore);
    EXPECT_TRUE(QFileInfo::exists(host(ids2)) && !QFileInfo(host(ids2)).isFile()); // still the pipe
    EXPECT_EQ(plat::listFiles("\\TavorData\\SEITO\\2019"), QStringList({"SEITO_101", "SEITO_201"})); // and the pipe

    // A successful load makes the grade savable again.
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    // Returning to a grade that loads makes the bulk save available again.
    EXPECT_TRUE(button(*form, "BsaveAll")->isEnabled());
}

// A pipe in place of grade 1's pupil-ID list: the grade loads nothing. An
// import only appends to what was loaded, so after any import, and after a
// teacher typed in, every save of the grade is still refused and the files
// stay as they were, byte for byte.
TEST_F(ArkivoFormTest, NoImportLiftsTheRefusalOfAGradeThatFailedToLoad)
{
    writeClass(1, {"10101,OLD,20190001"});
    const QString tanList = QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_1");
    writeBytes(tanList, cp932Lines({QStringLiteral("1,1001,佐藤"), "2,", "3,", "4,", "5,", "6,", "7,", "8,", "9,", "10,"}));
    // The pipe makes grade 1's load fail, even though its class file and homeroom list are
    // readable.
    ASSERT_EQ(::mkfifo(QFile::encodeName(host(kIdPath)).constData(), 0644), 0);
    writeBytes("D:\\import\\pupils.csv", cp932Lines({"20190009,1,1,9,NEW"}));
    const QByteArray classBefore = readBytes(kClassPath + "1");
    const QByteArray tanBefore = readBytes(tanList);
    const QStringList filesBefore = plat::listFiles("\\TavorData\\SEITO\\2019");
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("ファイル \\TavorData\\SEITO\\2019\\SEITO_ID_1 を開けません。")}));

    const QString refused = QStringLiteral(
        "この学年のデータを読み込めなかったため、保存できません。ファイルを確かめてから、学年を選び直して下さい。");
    // The bulk save, a class's own save, the grid save, the ID list's save
    // and the homeroom list.
    const auto everySave = [&] {
        // These are the same five saves, and their five messages come in this order.
        form->BsaveAllClick();
        click(*form, "Bsave01");
        click(*form, "Bedit01");
        pressEnter(*form);
        click(*form, "Bsave");
        form->BsaveIdDataClick();
        form->BmakeTanListClick();
        return takeMessages();
    };
    const QStringList allRefused(5, refused);

    importPupils(*form, "D:\\import\\pupils.csv");
    // The import still lands in the class list, but the bulk save stays disabled.
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass01")), QStringList({"10109,NEW,20190009"}));
    EXPECT_FALSE(button(*form, "BsaveAll")->isEnabled());
    EXPECT_EQ(everySave(), allRefused);

    auto* box = get<QLineEdit>(*form, "Etan01");
    box->setText(QStringLiteral("1002,鈴木"));
    emit box->textEdited(box->text());
    EXPECT_EQ(everySave(), allRefused);

    chooseDrive(*form, "X");
    click(*form, "LinportFromArk");
    // The folder scan fills class 3, yet the grade is still refused.
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass03")), QStringList({"10312,NAME5,20190005"}));
    EXPECT_EQ(everySave(), allRefused);

    get<QLineEdit>(*form, "EarkScl")->setText("7");
    click(*form, "BinportSeito");
    click(*form, "LkariOK");
    // The numbered import adds to what the folder scan put there, so class 3 now lists the pupil
    // twice.
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass03")), QStringList({"10312,NAME5,20190005", "10312,NAME5,20190005"}));
    EXPECT_FALSE(button(*form, "BsaveAll")->isEnabled());
    EXPECT_EQ(everySave(), allRefused);

    EXPECT_EQ(readBytes(kClassPath + "1"), classBefore);
    EXPECT_EQ(readBytes(tanList), tanBefore);
    EXPECT_EQ(plat::listFiles("\\TavorData\\SEITO\\2019"), filesBefore);
    // After all the imports and refused saves, none of the grade's files has changed.
    EXPECT_TRUE(QFileInfo::exists(host(kIdPath)) && !QFileInfo(host(kIdPath)).isFile()); // still the pipe

    // Read again without a failure: the imports are gone, and the grade saves.
    QFile::remove(host(kIdPath));
    // With a readable ID list in place of the pipe, choosing the grade again loads cleanly.
    writeBytes(kIdPath, cp932Lines({"20190001,OLD,10101"}));
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    // The reload shows only what the files hold; the earlier imports are discarded.
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass01")), QStringList({"10101,OLD,20190001"}));
    ASSERT_TRUE(button(*form, "BsaveAll")->isEnabled());
    click(*form, "BsaveAll");
    EXPECT_EQ(takeMessages(), QStringList({kRostersSaved}));
    // The bulk save writes class 1 back byte for byte as it was.
    EXPECT_EQ(readBytes(kClassPath + "1"), classBefore);
    EXPECT_EQ(readBytes(kIdPath), cp932Lines({"20190001,OLD,10101"}));
}

// A line written before names were stored with the full-width blank: every
// view reads it at its commas, so the class's own save, the grid save and
// the bulk save all keep its pupil ID (and the homeroom teacher's name whole).
TEST_F(EditorsTest, ALineWithABlankInTheNameKeepsItsIdThroughEverySave)
{
    const QStringList old = {QStringLiteral("10101,山田 太郎,20190001"), "10102,P,20190002"};
    // Both the teacher's name and the pupil's name are expected back with the full-width blank.
    const QByteArray stored = cp932Lines(
        {QStringLiteral("1003,高橋　健"), QStringLiteral("10101,山田　太郎,20190001"), "10102,P,20190002"});
    writeBytes(QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_1"), cp932Lines({QStringLiteral("1,1003,高橋 健")}));
    writeBytes(kIdPath, cp932Lines({QStringLiteral("20190001,山田 太郎,10101"), "20190002,P,10102"}));
    auto form = start();
    // The class file is rewritten before each reload, so every save below starts from the old
    // half-width line.
    const auto loadOld = [&] {
        writeClass(1, old, QStringLiteral("1003,高橋 健"));
        choose(*form, "CBgrade", QStringLiteral("1学年"));
    };

    loadOld();
    // The teacher box shows the line as read, with its half-width blank.
    EXPECT_EQ(tannin(*form, 1), QStringLiteral("1003,高橋 健"));
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass01")), old);
    click(*form, "Bsave01");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    EXPECT_EQ(readBytes(kClassPath + "1"), stored);

    loadOld();
    click(*form, "Bedit01");
    // The grid reads at commas, so the ID stays in the ID column.
    EXPECT_EQ(column(*form, kColName, 3), QStringList({QStringLiteral("山田 太郎"), "P", ""}));
    EXPECT_EQ(column(*form, kColId, 3), QStringList({"20190001", "20190002", ""}));
    pressEnter(*form);
    click(*form, "Bsave");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    EXPECT_EQ(readBytes(kClassPath + "1"), stored);

    loadOld();
    form->BsaveAllClick();
    EXPECT_EQ(takeMessages(), QStringList({kRostersSaved}));
    EXPECT_EQ(readBytes(kClassPath + "1"), stored);
    // The bulk save also rewrites the ID list, with the name's blank made full-width.
    EXPECT_EQ(readBytes(kIdPath), cp932Lines({QStringLiteral("20190001,山田　太郎,10101"), "20190002,P,10102"}));
}

// A teacher box typed with a name only, or with the name first, is told
// what it lacks; nothing is written.
TEST_F(EditorsTest, ATeacherBoxWithoutItsStaffNumberIsToldSo)
{
    writeClass(1, pupils(1, 1));
    const QByteArray before = readBytes(kClassPath + "1");
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    auto* box = get<QLineEdit>(*form, "Etan01");
    const QString told =
        QStringLiteral("1組の担任は、職員番号（半角数字）、半角のカンマ、氏名の順に入力して下さい（例：1005,高橋　健）。");
    // A name alone, the name before the number, and a number with a letter each fail the
    // staff-number check.
    for (const QString& typed : {QStringLiteral("高橋 健"), QStringLiteral("高橋 健,1005"), QStringLiteral("T1005,高橋")}) {
        box->setText(typed);
        emit box->textEdited(typed);
        click(*form, "Bsave01");
        form->BmakeTanListClick();
        form->BsaveAllClick();
        // The class save, the homeroom list and the bulk save each report the same message.
        EXPECT_EQ(takeMessages(), QStringList({told, told, told})) << typed.toStdString();
    }
    EXPECT_EQ(readBytes(kClassPath + "1"), before);
    EXPECT_EQ(readBytes(QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_1")), "<missing>");
    // The refused bulk save wrote no ID list either.
    EXPECT_EQ(readBytes(kIdPath), "<missing>");

    box->setText(QStringLiteral("1005,高橋 健"));
    emit box->textEdited(box->text());
    click(*form, "Bsave01");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    // Once the box holds number, comma and name, the class saves with the full-width blank.
    EXPECT_EQ(readBytes(kClassPath + "1"), cp932Lines(QStringList{QStringLiteral("1005,高橋　健")} + pupils(1, 1)));
}

// Pupils without an ID whose names have a blank, one of them in a class file
// written before names were stored with "　", and a pupil with an ID whose
// line there has a blank: a second scan adds none of them again.
TEST_F(ArkivoFormTest, AScanAgainAddsNobodyWhoseNameHasABlank)
{
    const QString folder = "X:\\arkvstore\\KASIDASI\\s19\\";
    // Records with no "1," line have no ID, so they can only be matched by name.
    writeBytes(folder + "noid1", cp932Lines({"4,1", "5,4", "6,2", QStringLiteral("7,\"山田 太郎\"")}));
    writeBytes(folder + "noid2", cp932Lines({"4,1", "5,5", "6,1", QStringLiteral("7,\"青木 蓮\"")}));
    // Class 3 already holds ID 20190005 under another name, so the record NAME5 is not added
    // there.
    writeClass(3, {QStringLiteral("10312,五十嵐 健,20190005")});
    // Class 4's pupil without an ID has the half-width blank that noid1's name also has.
    writeClass(4, {QStringLiteral("10402,山田 太郎,")});
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    trigger(*form, "N5");
    chooseDrive(*form, "X");
    for (int scan = 1; scan <= 2; ++scan) {
        click(*form, "LinportFromArk");
        EXPECT_EQ(items(get<QListWidget>(*form, "LBclass03")), QStringList({QStringLiteral("10312,五十嵐 健,20190005")}))
            << scan;
        // The old half-width line in class 4 is kept, and noid1 (class 4, seat 2) is not added
        // beside it.
        EXPECT_EQ(items(get<QListWidget>(*form, "LBclass04")), QStringList({QStringLiteral("10402,山田 太郎,")})) << scan;
        // noid2 is new, so it is added to class 5 with its blank made full-width.
        EXPECT_EQ(items(get<QListWidget>(*form, "LBclass05")), QStringList({QStringLiteral("10501,青木　蓮,")})) << scan;
        // The lines without an ID sort first, and 山田 太郎's ID-list line takes the full-width blank.
        EXPECT_EQ(items(idList(*form)),
                  QStringList({QStringLiteral(",山田　太郎,10402"), QStringLiteral(",青木　蓮,10501"), "20190005,NAME5,10312",
                               "20190006,NAME6,10101", "20190042,NAME42,10203"}))
            << scan;
    }
    click(*form, "BsaveAll");
    EXPECT_EQ(takeMessages(), QStringList({kRostersSaved}));
    // The bulk save writes class 4's old line with the full-width blank.
    EXPECT_EQ(readBytes(kClassPath + "4"), cp932Lines({"", QStringLiteral("10402,山田　太郎,")}));
    EXPECT_EQ(readBytes(kClassPath + "5"), cp932Lines({"", QStringLiteral("10501,青木　蓮,")}));
}

TEST_F(EditorsTest, ClosingWithUnsavedPupilsAsksFirst)
{
    writeBytes("D:\\import\\pupils.csv", cp932Lines({"20190009,1,1,9,NEW"}));
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    importPupils(*form, "D:\\import\\pupils.csv");
    // The import's file dialog is cleared, so that only the closing questions are counted later.
    plat::DialogSeam::takeShown(); // the file dialog
    const QString question = QStringLiteral("保存されていない生徒データがあります。保存せずに終了しますか?");

    plat::DialogSeam::queueAnswer(false);
    // Answering no to the question keeps the window open.
    click(*form, "BBclose");
    EXPECT_TRUE(form->isVisible());
    click(*form, "BsaveAll");
    EXPECT_EQ(takeMessages(), QStringList({kRostersSaved}));

    // A grid edit or an ID-list edit counts as well.
    click(*form, "Bedit01");
    setCell(*form, 1, kColName, "CHANGED");
    plat::DialogSeam::queueAnswer(true);
    // Answering yes lets N2 close the window. The two recorded questions are this one and the
    // earlier one from BBclose.
    trigger(*form, "N2");
    EXPECT_FALSE(form->isVisible());
    std::vector<plat::ShownDialog> shown = plat::DialogSeam::takeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, question);
    EXPECT_EQ(shown[1].text, question);

    form->show();
    // Cancelling the grid edit leaves nothing unsaved, so closing asks nothing.
    click(*form, "Bcan");
    click(*form, "BBclose"); // nothing unsaved: no question
    EXPECT_FALSE(form->isVisible());
}

TEST_F(EditorsTest, HugeLinesAreShownCutAndKeptWhole)
{
    // A damaged file's huge line is laid out cut short, never lost.
    const QString longName(5000, QChar(u'長'));
    // The teacher line is 5005 characters long.
    const QString teacher = "1001," + longName;
    writeBytes(kSenseiPath, cp932Lines({teacher, "1002,B"}));
    writeBytes(kIdPath, cp932Lines({"20190001," + longName + ",10101"}));
    auto form = start();
    QComboBox* teachers = combo(*form, "CBsenseiList");
    // The combo shows the first 200 characters followed by an ellipsis, U+2026.
    EXPECT_EQ(teachers->itemText(0), teacher.left(200) + QChar(0x2026));
    EXPECT_EQ(teachers->itemText(1), "1002,B");

    choose(*form, "CBgrade", QStringLiteral("1学年"));
    teachers->setCurrentIndex(0);
    emit teachers->activated(0);
    clickTannin(*form, 1);
    // Choosing the shortened item still puts the whole line in the teacher box.
    EXPECT_EQ(tannin(*form, 1), teacher);
    click(*form, "BmakeTanList");
    EXPECT_EQ(takeMessages(), QStringList({kTanListSaved}));
    // The homeroom list stores the teacher line uncut.
    EXPECT_EQ(readBytes(QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_1")),
              cp932Lines({"1," + teacher, "2,", "3,", "4,", "5,", "6,", "7,", "8,", "9,", "10,"}));

    click(*form, "LhyouziIP");
    // The ID list item shows 201 characters: 200 of the line and the ellipsis.
    EXPECT_EQ(idList(*form)->item(0)->text().size(), 201);
    clickIdLine(*form, 0);
    // Clicking the line loads the whole line into the editor.
    EXPECT_EQ(idEditor(*form)->text(), "20190001," + longName + ",10101");
}
