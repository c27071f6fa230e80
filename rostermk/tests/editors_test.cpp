// The class grid, the pupil-ID list panel and the imports from Arkivo in the
// real window.
#include "formtest.h"

#include "rostermk/classgrid.h"

#include <QLineEdit>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QString kSaved = QStringLiteral("保存しました。");
const QString kIdSaved = QStringLiteral(
    "生徒ID順データファイルを更新しました。この作業ではクラス名簿ファイルは修正されません。別途、クラスデータの修正が必要です。");
const QString kClassPath = QStringLiteral("\\TavorData\\SEITO\\2019\\SEITO_10");
const QString kIdPath = QStringLiteral("\\TavorData\\SEITO\\2019\\SEITO_ID_1");

// n pupils of grade 1, class k: <key>,P<k>-<seat>,<id>.
QStringList pupils(int k, int n, int grade = 1)
{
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
// A socket bound at a host path: it exists, but no file can be read from it.
class SocketFile {
public:
    explicit SocketFile(const QString& hostPath) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)), path_(hostPath)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(hostPath);
        ::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~SocketFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        QFile::remove(path_);
    }
    bool bound() const { return bound_; }

private:
    int fd_;
    QString path_;
    bool bound_ = false;
};
} // namespace

class EditorsTest : public RostermkFormTest {
protected:
    QTableWidget* grid(TMainForm& form) { return get<QTableWidget>(form, "SGclass"); }
    QString cell(TMainForm& form, int row, int column)
    {
        const QTableWidgetItem* item = grid(form)->item(row - 1, column);
        return item ? item->text() : QString();
    }
    void setCell(TMainForm& form, int row, int column, const QString& text)
    {
        grid(form)->item(row - 1, column)->setText(text);
    }
    void clickRow(TMainForm& form, int row)
    {
        QTableWidget* g = grid(form);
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
    void pressEnter(TMainForm& form) { QTest::keyClick(grid(form), Qt::Key_Return); }
    void writeClass(int k, const QStringList& lines, const QString& tannin = QStringLiteral("1001,佐藤"))
    {
        writeBytes(kClassPath + QString::number(k), cp932Lines(QStringList{tannin} + lines));
    }
    void chooseDrive(TMainForm& form, const QString& letter)
    {
        QComboBox* box = combo(form, "DCBarkivo");
        const int index = box->findData(letter);
        ASSERT_GE(index, 0) << letter.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    QListWidget* idList(TMainForm& form) { return get<QListWidget>(form, "LBseitoID"); }
    void clickIdLine(TMainForm& form, int row)
    {
        QListWidget* list = idList(form);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    QLineEdit* idEditor(TMainForm& form) { return get<QLineEdit>(form, "EseitoIDdata"); }
    // The enabled state of the ID panel's controls, in the order of its state table.
    std::vector<bool> idControls(TMainForm& form)
    {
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
    EXPECT_EQ(text(*form, "LgridCL"), "--");
    click(*form, "Bedit03");
    EXPECT_EQ(text(*form, "LgridCL"), "3");
    EXPECT_EQ(cell(*form, 30, kColNumber), "30");
    EXPECT_EQ(cell(*form, 1, kColGrade) + cell(*form, 1, kColClass) + cell(*form, 1, kColSeat), "10301");
    EXPECT_EQ(cell(*form, 30, kColName), "P3-30");

    // Class 2 right after: the rows after its 25 pupils are empty.
    click(*form, "Bedit02");
    EXPECT_EQ(cell(*form, 25, kColName), "P2-25");
    EXPECT_EQ(column(*form, kColName, 30).mid(25), QStringList({"", "", "", "", ""}));

    click(*form, "Bedit03");
    EXPECT_FALSE(button(*form, "Bdel")->isEnabled());
    clickRow(*form, 5);
    ASSERT_TRUE(button(*form, "Bdel")->isEnabled());
    click(*form, "Bdel");
    EXPECT_FALSE(button(*form, "Bdel")->isEnabled());
    EXPECT_EQ(cell(*form, 5, kColName), "P3-6");
    EXPECT_EQ(cell(*form, 29, kColNumber), "29");
    EXPECT_EQ(cell(*form, 30, kColName), "");
    EXPECT_EQ(readBytes(kClassPath + "3"), cp932Lines(QStringList{QStringLiteral("1001,佐藤")} + pupils(3, 30)));

    // A correction, a gap, a seat typed in full-width digits; Enter enables the save.
    setCell(*form, 1, kColName, QStringLiteral("青木　蓮"));
    setCell(*form, 29, kColName, "");
    setCell(*form, 40, kColGrade, "1");
    setCell(*form, 40, kColClass, "3");
    setCell(*form, 40, kColSeat, QStringLiteral("４０"));
    setCell(*form, 40, kColName, "NEW");
    EXPECT_TRUE(form->unsavedPupils());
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
    pressEnter(*form);
    struct Case {
        int column;
        QString value;
        QString message;
    };
    const Case cases[] = {
        {kColSeat, "100", QStringLiteral("2行目の年・組・席が正しくありません。年は1～14、組は1～20、席は1～99の数字で入力して下さい。保存していません。")},
        {kColClass, "", QStringLiteral("2行目の年・組・席が正しくありません。年は1～14、組は1～20、席は1～99の数字で入力して下さい。保存していません。")},
        {kColName, "A,B", QStringLiteral("2行目にカンマ（,）または制御文字があります。取り除いて下さい。保存していません。")},
    };
    for (const Case& c : cases) {
        const QString old = cell(*form, 2, c.column);
        setCell(*form, 2, c.column, c.value);
        click(*form, "Bsave");
        EXPECT_EQ(takeMessages(), QStringList({c.message}));
        EXPECT_EQ(readBytes(kClassPath + "1"), before);
        EXPECT_EQ(text(*form, "LgridCL"), "1"); // the grid keeps its content
        setCell(*form, 2, c.column, old);
    }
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
    EXPECT_EQ(readBytes(kClassPath + "4"), "\r\n");
    click(*form, "Lright");
    click(*form, "Bsave15"); // above the class count too
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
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
    EXPECT_EQ(column(*form, kColGrade, 1) + column(*form, kColClass, 1) + column(*form, kColSeat, 1),
              QStringList({"10", "01", "05"}));
    setCell(*form, 1, kColSeat, "6");
    pressEnter(*form);
    click(*form, "Bsave");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_1001"), cp932Lines({"", "100106,TEN,20100001"}));

    choose(*form, "CBgrade", QStringLiteral("1学年"));
    click(*form, "Bedit02");
    EXPECT_EQ(grid(*form)->rowCount(), 120);
    EXPECT_EQ(cell(*form, 120, kColName), "P120");
    click(*form, "Bsave");
    EXPECT_EQ(takeMessages(), QStringList({kSaved}));
    EXPECT_EQ(readBytes(kClassPath + "2"), cp932Lines(QStringList{""} + many));
    EXPECT_EQ(grid(*form)->rowCount(), 99);
}

TEST_F(EditorsTest, IdListPanelEditsAndSaves)
{
    QStringList ids;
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
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_ID_0"), "<missing>");

    choose(*form, "CBgrade", QStringLiteral("1学年"));
    EXPECT_EQ(items(idList(*form)), ids);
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
    EXPECT_EQ(idControls(*form), std::vector<bool>({true, true, false, false, true}));
    idEditor(*form)->setText("20190099,N99,10199");
    click(*form, "BeditIdData");
    EXPECT_EQ(items(idList(*form)).at(1), "20190099,N99,10199");
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, false, true, true}));

    // Refused lines change nothing.
    for (const char* bad : {"", "20190012,N12", "20190012,N 12,10112", "a,b,c,d", "\"a,b\",c,d"}) {
        click(*form, "LaddIdData");
        QTest::keyClicks(idEditor(*form), bad);
        click(*form, "BaddIdData");
        EXPECT_EQ(takeMessages().size(), 1) << bad;
        EXPECT_EQ(idList(*form)->count(), 10) << bad;
    }
    click(*form, "BcanIdData");

    // Deleted; the add link stays disabled until "中止".
    clickIdLine(*form, 9);
    click(*form, "BdelIdData");
    EXPECT_EQ(idList(*form)->count(), 9);
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, false, false, true}));
    click(*form, "BcanIdData");
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, false, true, true}));
    EXPECT_TRUE(form->unsavedPupils());

    click(*form, "BsaveIdData");
    EXPECT_EQ(takeMessages(), QStringList({kIdSaved}));
    EXPECT_FALSE(form->unsavedPupils());
    EXPECT_EQ(idControls(*form), std::vector<bool>({false, false, false, true, false}));
    QStringList saved = ids;
    saved.insert(4, "20190005,N5,10105");
    saved[1] = "20190099,N99,10199";
    saved.removeLast();
    EXPECT_EQ(readBytes(kIdPath), cp932Lines(saved));
    click(*form, "LclosePid");
    EXPECT_TRUE(get(*form, "PclassID")->isVisible());

    // No school-year folder: the platform's error and no save message.
    QDir(host("\\TavorData\\SEITO\\2019")).removeRecursively();
    click(*form, "LhyouziIP");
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
    EXPECT_EQ(text(*form, "LarkDrv"), "--");
    auto* nasi = get<QRadioButton>(*form, "RBidnasi");
    QTest::mouseClick(nasi, Qt::LeftButton, {}, QPoint(8, nasi->height() / 2));
    chooseDrive(*form, "X");
    EXPECT_TRUE(form->importSourceFlag());
    EXPECT_EQ(text(*form, "LarkDrv"), "X:");
    EXPECT_TRUE(get<QRadioButton>(*form, "RBidari")->isChecked());

    // No file dialog from now on: the school number first.
    click(*form, "BinportSeito");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("Arkivoの学校番号を指定して下さい。")}));
    QTest::keyClicks(get<QLineEdit>(*form, "EarkScl"), "8");
    click(*form, "BinportSeito");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("Arkivoの生徒データを読み込むことができませんでした！")}));
    EXPECT_FALSE(get(*form, "Pkari")->isVisible());

    get<QLineEdit>(*form, "EarkScl")->setText("7");
    click(*form, "BinportSeito");
    EXPECT_EQ(form->importMode(), kPupilImport);
    EXPECT_TRUE(get(*form, "Pkari")->isVisible());
    EXPECT_FALSE(get(*form, "LsenseiExp")->isVisible());
    EXPECT_EQ(items(get<QListWidget>(*form, "LBkari")), QStringList({"20190005,1,03,12,NAME5", "20190006,1,01,01,NAME6"}));
    click(*form, "LkariOK");
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass03")), QStringList({"10312,NAME5,20190005"}));
    EXPECT_EQ(form->workspace().ids.lines(), QStringList({"20190005,NAME5,10312", "20190006,NAME6,10101"}));
    EXPECT_TRUE(button(*form, "BsaveAll")->isEnabled());
}

TEST_F(ArkivoFormTest, FolderScanIntoTheClassListsAndTheIdList)
{
    writeBytes(kIdPath, cp932Lines({"20190001,KEPT,10101"}));
    auto form = start();
    trigger(*form, "N5");
    click(*form, "LinportFromArk");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("最初に処理する学年を指定して下さい。")}));
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    click(*form, "LinportFromArk");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("Arkivo共有ドライブを指定して下さい。共有ドライブに、あらかじめネットワークドライブ名を割り当てておく必要があります。")}));

    chooseDrive(*form, "C"); // no Arkivo there: the ID list stays
    click(*form, "LinportFromArk");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("この年度の生徒情報が見つかりません！")}));
    EXPECT_EQ(form->workspace().ids.lines(), QStringList({"20190001,KEPT,10101"}));
    EXPECT_FALSE(button(*form, "BsaveAll")->isEnabled());

    chooseDrive(*form, "X");
    for (int scan = 0; scan < 2; ++scan) {
        click(*form, "LinportFromArk");
        EXPECT_EQ(items(get<QListWidget>(*form, "LBclass01")), QStringList({"10101,NAME6,20190006"}));
        EXPECT_EQ(items(get<QListWidget>(*form, "LBclass02")), QStringList({"10203,NAME42,20190042"}));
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
    // A socket where the pupil-ID list should be: it exists but cannot be read.
    QDir().mkpath(host("\\TavorData\\SEITO\\2019"));
    const SocketFile socket(host("\\TavorData\\SEITO\\2019\\SEITO_ID_2"));
    ASSERT_TRUE(socket.bound());
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    importPupils(*form, "D:\\import\\pupils.csv");
    ASSERT_TRUE(button(*form, "BsaveAll")->isEnabled());

    choose(*form, "CBgrade", QStringLiteral("2学年"));
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("ファイル \\TavorData\\SEITO\\2019\\SEITO_ID_2 を開けません。")}));
    for (int k = 1; k <= 20; ++k)
        EXPECT_TRUE(form->workspace().classes[k].isEmpty()) << k;
    EXPECT_FALSE(button(*form, "BsaveAll")->isEnabled());
    const QString refused = QStringLiteral(
        "この学年のデータを読み込めなかったため、保存できません。学年を選び直すか、生徒データをインポートして下さい。");
    form->BsaveAllClick();
    click(*form, "Bsave01");
    EXPECT_EQ(takeMessages(), QStringList({refused, refused}));
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_201"), "<missing>");

    // A successful load makes the grade savable again.
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    EXPECT_TRUE(button(*form, "BsaveAll")->isEnabled());
}

TEST_F(EditorsTest, ClosingWithUnsavedPupilsAsksFirst)
{
    writeBytes("D:\\import\\pupils.csv", cp932Lines({"20190009,1,1,9,NEW"}));
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    importPupils(*form, "D:\\import\\pupils.csv");
    plat::DialogSeam::takeShown(); // the file dialog
    const QString question = QStringLiteral("保存されていない生徒データがあります。保存せずに終了しますか?");

    plat::DialogSeam::queueAnswer(false);
    click(*form, "BBclose");
    EXPECT_TRUE(form->isVisible());
    click(*form, "BsaveAll");
    EXPECT_EQ(takeMessages(), QStringList({kRostersSaved}));

    // A grid edit or an ID-list edit counts as well.
    click(*form, "Bedit01");
    setCell(*form, 1, kColName, "CHANGED");
    plat::DialogSeam::queueAnswer(true);
    trigger(*form, "N2");
    EXPECT_FALSE(form->isVisible());
    std::vector<plat::ShownDialog> shown = plat::DialogSeam::takeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, question);
    EXPECT_EQ(shown[1].text, question);

    form->show();
    click(*form, "Bcan");
    click(*form, "BBclose"); // nothing unsaved: no question
    EXPECT_FALSE(form->isVisible());
}

TEST_F(EditorsTest, HugeLinesAreShownCutAndKeptWhole)
{
    // A damaged file's huge line is laid out cut short, never lost.
    const QString longName(5000, QChar(u'長'));
    const QString teacher = "1001," + longName;
    writeBytes(kSenseiPath, cp932Lines({teacher, "1002,B"}));
    writeBytes(kIdPath, cp932Lines({"20190001," + longName + ",10101"}));
    auto form = start();
    QComboBox* teachers = combo(*form, "CBsenseiList");
    EXPECT_EQ(teachers->itemText(0), teacher.left(200) + QChar(0x2026));
    EXPECT_EQ(teachers->itemText(1), "1002,B");

    choose(*form, "CBgrade", QStringLiteral("1学年"));
    teachers->setCurrentIndex(0);
    emit teachers->activated(0);
    clickTannin(*form, 1);
    EXPECT_EQ(tannin(*form, 1), teacher);
    click(*form, "BmakeTanList");
    EXPECT_EQ(takeMessages(), QStringList({kTanListSaved}));
    EXPECT_EQ(readBytes(QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_1")),
              cp932Lines({"1," + teacher, "2,", "3,", "4,", "5,", "6,", "7,", "8,", "9,", "10,"}));

    click(*form, "LhyouziIP");
    EXPECT_EQ(idList(*form)->item(0)->text().size(), 201);
    clickIdLine(*form, 0);
    EXPECT_EQ(idEditor(*form)->text(), "20190001," + longName + ",10101");
}
