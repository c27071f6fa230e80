/*
 * Drives the staff register's main form through the StaffregTest fixture. Each test writes its
 * files with helpers such as writeUsers and writeBytes, starts the form, and then clicks and types
 * into widgets found by object name. Results are checked in widget texts and enabled states, in
 * grid cells, in the messages collected by takeMessages, and in the exact bytes written, built
 * with cp932Lines. The cell and clickRow helpers count grid rows from 1, while model indexes count
 * from 0, as editCell's row - 1 shows. Several tests put a pipe made by mkfifo where a file is
 * expected, so the path exists but cannot be read.
 */
#include "staffregtest.h"

#include "staffreg/staffrules.h"

#include "common/launch.h"
#include "common/passscramble.h"
#include "platform/app.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <sys/stat.h>

using namespace staffreg;

namespace {
// Expected for a password holding a character that is not accepted, for a stored password that
// does not decode, and for decoding an empty display.
const QString kBadChar = QStringLiteral("使用できない文字が含まれています！");
} // namespace

// With the terminal file removed, the form starts with no terminal number, no school, the current
// drive as data root and an empty register; every input control is off.
TEST_F(StaffregTest, StartUpWithoutAnyFile)
{
    QFile::remove(host(tavor::kTanmatuPath));
    auto form = start();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tavor　　職員管理"));
    EXPECT_EQ(text(*form, "LtanmatuNUM"), QStringLiteral("端末番号：未設定"));
    EXPECT_EQ(text(*form, "Lschool"), "");
    EXPECT_EQ(form->dataRoot(), "");
    EXPECT_TRUE(form->staffRegister().rows.empty());
    EXPECT_EQ(cell(*form, 1, 0), "");
    for (const char* name : {"Pinput", "Badd", "Bedit", "Bdel", "Bcan", "BsaveUser"})
        EXPECT_FALSE(enabled(*form, name)) << name;
    // Both combos show "0:無所属", the first default item of either list.
    EXPECT_EQ(text(*form, "CBsyozoku1"), QStringLiteral("0:無所属"));
    EXPECT_EQ(text(*form, "CBsyozoku2"), QStringLiteral("0:無所属"));
    EXPECT_EQ(text(*form, "CBstate"), QStringLiteral("0:有効"));
    EXPECT_EQ(text(*form, "CBsikaku"), QStringLiteral("0:一般"));
    EXPECT_EQ(get<QLineEdit>(*form, "Epassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(get<QPushButton>(*form, "Bdecode")->text(), QStringLiteral("デコード"));
    // Psettei is the settings panel, which stays hidden until the N3 action shows it.
    EXPECT_FALSE(get(*form, "Psettei")->isVisible());
    EXPECT_FALSE(plat::endRequested());
    // The whole frame must fit within 1280 by 720.
    EXPECT_LE(form->frameGeometry().width(), 1280);
    EXPECT_LE(form->frameGeometry().height(), 720);
}

TEST_F(StaffregTest, StartUpShowsTerminalSchoolAndRecords)
{
    // Of the four staff lines, only 1001 and 1003 reach the grid, as rows 1 and 2, and the
    // start-up message reports one kept line.
    writeBytes(tavor::kSchoolSettingsPath, cp932Lines({"2,0,3", QStringLiteral("1,青葉台中学校")}));
    writeUsers({userLine("1001", QStringLiteral("佐藤　一郎"), "YDFGcc$&"), "",
                QStringLiteral("1002,鈴木 花子,スズキ,,,,,,,,"), userLine("1003", QStringLiteral("高橋"))});
    auto form = start();
    EXPECT_EQ(takeMessages(), QStringList({KeptLinesMessage(1)}));
    EXPECT_EQ(text(*form, "LtanmatuNUM"), QStringLiteral("端末番号：7"));
    EXPECT_EQ(text(*form, "Lschool"), QStringLiteral("青葉台中学校"));
    // Row 1 shows its sequence number followed by the record's fields; userLine supplies the
    // reading, both affiliations, the "u"-prefixed account, the qualification and the state.
    EXPECT_EQ(gridRow(*form, 1), QStringList({"1", "1001", QStringLiteral("佐藤　一郎"), QStringLiteral("ヨミ"),
                                              QStringLiteral("2:国語"), QStringLiteral("7:１学年"), "u1001",
                                              "YDFGcc$&", QStringLiteral("0:一般"), QStringLiteral("0:有効"), "", ""}));
    EXPECT_EQ(cell(*form, 2, 0), "2");
    EXPECT_EQ(cell(*form, 2, 1), "1003");
    EXPECT_EQ(cell(*form, 3, 0), "");
    auto* grid = get<QTableView>(*form, "SGuser");
    // The grid has 999 rows and 15 columns, the last three without titles.
    EXPECT_EQ(grid->model()->rowCount(), 999);
    EXPECT_EQ(grid->model()->columnCount(), 15);
    QStringList titles;
    for (int column = 0; column < 15; ++column)
        titles.append(grid->model()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(titles, QStringList({QStringLiteral("番号"), QStringLiteral("職員番号"), QStringLiteral("氏名"),
                                   QStringLiteral("氏名ヨミ"), QStringLiteral("所属１"), QStringLiteral("所属２"),
                                   QStringLiteral("ﾕｰｻﾞｰ名"), QStringLiteral("パスワード"), QStringLiteral("資格"),
                                   QStringLiteral("状態"), QStringLiteral("転入"), QStringLiteral("転出"), "", "", ""}));
    EXPECT_EQ(grid->columnWidth(6), 133);
}

TEST_F(StaffregTest, StartedWithoutItsCodeRefusesAfterStartUp)
{
    // Started with no arguments, the form refuses to run on its own and asks the program to end,
    // yet start-up still loaded the one readable record.
    plat::setArguments({});
    writeUsers({userLine("1001", "a"), "damaged"});
    auto form = std::make_unique<TMainForm>();
    // A program that ends says nothing of lines it could not show.
    EXPECT_EQ(takeMessages(), QStringList({tavor::StandaloneRefusedMessage()}));
    EXPECT_TRUE(plat::endRequested());
    EXPECT_EQ(form->staffRegister().rows.size(), 1u); // start-up ran on
    // Running the form afterwards returns 0.
    EXPECT_EQ(plat::runMainWindow(form.get()), 0);
}

TEST_F(StaffregTest, ADriveFieldThatIsNoLetterIsToldAndTheCurrentDriveUsed)
{
    // "/some/other/folder" is not a drive letter: the form says so and reads the staff file from
    // the current drive, with data root "".
    writeBytes(tavor::kTanmatuPath, "1,/some/other/folder\r\n2,7\r\n");
    writeUsers({userLine("1001", QStringLiteral("カレント"))});
    auto form = start();
    EXPECT_EQ(takeMessages(), QStringList{tavor::BadDriveCurrentDriveMessage("/some/other/folder")});
    EXPECT_EQ(form->dataRoot(), "");
    EXPECT_EQ(cell(*form, 1, 1), "1001");
}

TEST_F(StaffregTest, StaffFileOnTheDataDrive)
{
    // Drive "C" makes "C:" the data root: the staff file and school settings are read from there,
    // and a save writes there, leaving the current drive's file as it was.
    writeBytes(tavor::kTanmatuPath, "1,C\r\n2,7\r\n");
    QDir().mkpath(host(QStringLiteral("C:\\TavorData\\ENV")));
    writeUsers({userLine("2001", QStringLiteral("データ"))}, "C:");
    writeUsers({userLine("1001", QStringLiteral("カレント"))});
    writeBytes(QStringLiteral("C:") + tavor::kSchoolSettingsPath, cp932Lines({QStringLiteral("1,データ校")}));
    auto form = start();
    EXPECT_EQ(form->dataRoot(), "C:");
    EXPECT_EQ(cell(*form, 1, 1), "2001");
    EXPECT_EQ(text(*form, "Lschool"), QStringLiteral("データ校"));
    click(*form, "Ltuika");
    type(*form, "Eusernum", "2002");
    type(*form, "Eusername", QStringLiteral("新任"));
    click(*form, "Badd");
    click(*form, "BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    // A record added with only a number and a name stores an empty reading and account, and
    // "0:無所属" for both affiliations.
    EXPECT_EQ(userBytes("C:"), cp932Lines({userLine("2001", QStringLiteral("データ")),
                                           QStringLiteral("2002,新任,,0:無所属,0:無所属,,,0:一般,0:有効,,")}));
    EXPECT_EQ(userBytes(), cp932Lines({userLine("1001", QStringLiteral("カレント"))}));
}

TEST_F(StaffregTest, AddingRecords)
{
    auto form = start();
    click(*form, "Ltuika");
    // targetRow is the first empty row, 1 in an empty register, and Lseiribangou shows it.
    EXPECT_EQ(form->targetRow(), 1);
    EXPECT_EQ(text(*form, "Lseiribangou"), "1");
    for (const char* name : {"Pinput", "Badd", "Bcan"})
        EXPECT_TRUE(enabled(*form, name)) << name;
    EXPECT_TRUE(get(*form, "Eusernum")->hasFocus());
    // Numbers and ASCII texts are typed with the input method off, names through it.
    for (const char* name : {"Eusernum", "Epassword", "Eacount", "Etennyuu", "Etensyutu"})
        EXPECT_FALSE(takesInputMethod(get(*form, name))) << name;
    for (const char* name : {"Eusername", "Euseryomi"})
        EXPECT_TRUE(takesInputMethod(get(*form, name))) << name;
    click(*form, "Bgetnum");
    // With no records, the automatic number is 1001.
    EXPECT_EQ(text(*form, "Eusernum"), "1001");
    EXPECT_TRUE(get(*form, "Eusername")->hasFocus());

    click(*form, "Badd"); // the name is missing
    EXPECT_EQ(takeMessages(), QStringList({kEmptyInputMessage}));
    type(*form, "Eusername", QStringLiteral("佐藤　一郎"));
    type(*form, "Euseryomi", QStringLiteral("サトウ"));
    // An affiliation typed into the combo that is not one of its items is stored as typed.
    type(*form, "CBsyozoku1", QStringLiteral("12:情報"));
    // Index 2 of the state combo is "2:転出・退職", as the stored row shows.
    get<QComboBox>(*form, "CBstate")->setCurrentIndex(2);
    type(*form, "Eacount", "sato");
    type(*form, "Epassword", "sato1001");
    type(*form, "Etennyuu", "2019/04/01");
    click(*form, "Badd");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(gridRow(*form, 1),
              QStringList({"1", "1001", QStringLiteral("佐藤　一郎"), QStringLiteral("サトウ"), QStringLiteral("12:情報"),
                           QStringLiteral("0:無所属"), "sato", "YDFGcc$&", QStringLiteral("0:一般"),
                           QStringLiteral("2:転出・退職"), "2019/04/01", ""}));
    // After an add, targetRow returns to 0, the input is cleared and closed, and BsaveUser is
    // enabled.
    EXPECT_EQ(form->targetRow(), 0);
    EXPECT_EQ(text(*form, "Lseiribangou"), "");
    EXPECT_EQ(text(*form, "Eusernum"), "");
    EXPECT_EQ(text(*form, "CBsyozoku1"), QStringLiteral("0:無所属"));
    for (const char* name : {"Pinput", "Badd", "Bcan"})
        EXPECT_FALSE(enabled(*form, name)) << name;
    EXPECT_TRUE(enabled(*form, "BsaveUser"));

    click(*form, "Ltuika");
    EXPECT_EQ(text(*form, "Lseiribangou"), "2");
    type(*form, "Eusernum", "1001");
    type(*form, "Eusername", QStringLiteral("鈴木"));
    click(*form, "Badd");
    EXPECT_EQ(takeMessages(), QStringList({kDuplicateMessage}));
    EXPECT_EQ(cell(*form, 2, 0), "");
    type(*form, "Eusernum", "01001"); // compared as text
    click(*form, "Badd");
    EXPECT_EQ(cell(*form, 2, 1), "01001");
    click(*form, "Ltuika");
    click(*form, "Bgetnum");
    // With 1001 and 01001 both registered the automatic number is 1002: "01001" is a distinct text
    // for the duplicate test, but the highest number is still 1001.
    EXPECT_EQ(text(*form, "Eusernum"), "1002");
}

TEST_F(StaffregTest, AddRefusesWhatWouldNotReadBack)
{
    auto form = start();
    click(*form, "Ltuika");
    type(*form, "Eusernum", "1001");
    type(*form, "Eusername", QStringLiteral("佐藤"));
    struct Case {
        const char* control;
        QString value;
        QString message;
    };
    // Each case breaks one field: a half-width blank in the account, a leading double quote in the
    // qualification, a comma in an affiliation, a control character, characters outside code page
    // 932, a 21-character password, and a comma in a password.
    const Case cases[] = {
        {"Eacount", QStringLiteral("sa to"), UnstorableText(QStringLiteral("1行目のﾕｰｻﾞｰ名"))},
        {"CBsikaku", QStringLiteral("\"2:管理者"), UnstorableText(QStringLiteral("1行目の資格"))},
        {"CBsyozoku2", QStringLiteral("1:総務,2:教務"), UnstorableText(QStringLiteral("1行目の所属２"))},
        {"Etensyutu", QStringLiteral("2020/03/31\u0001"), UnstorableText(QStringLiteral("1行目の転出"))},
        {"Eusername", QStringLiteral("𠮷田"), UnstorableText(QStringLiteral("1行目の氏名"))},
        {"Etennyuu", QStringLiteral("😀"), UnstorableText(QStringLiteral("1行目の転入"))},
        {"Epassword", QString(21, 'a'), tavor::kPasswordTooLongMessage},
        {"Epassword", QStringLiteral("pass,word"), kBadChar},
    };
    // Each value is put back after it is refused, so every case tests one field alone and row 1
    // must stay empty throughout.
    for (const Case& c : cases) {
        const QString before = text(*form, c.control);
        type(*form, c.control, c.value);
        click(*form, "Badd");
        EXPECT_EQ(takeMessages(), QStringList({c.message})) << c.control;
        EXPECT_EQ(cell(*form, 1, 0), "") << c.control;
        type(*form, c.control, before);
    }
    // A blank in the name or its reading is the full-width blank of stored names.
    type(*form, "Eusername", QStringLiteral("佐藤 一郎"));
    type(*form, "Euseryomi", QStringLiteral("サトウ イチロウ"));
    click(*form, "Badd");
    EXPECT_EQ(takeMessages(), QStringList());
    EXPECT_EQ(cell(*form, 1, 2), QStringLiteral("佐藤　一郎"));
    EXPECT_EQ(cell(*form, 1, 3), QStringLiteral("サトウ　イチロウ"));
    EXPECT_EQ(userBytes(), "<missing>"); // written only by "変更を保存"
    click(*form, "BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("職員データを更新しました。")}));
    EXPECT_EQ(userBytes(), cp932Lines({QStringLiteral("1001,佐藤　一郎,サトウ　イチロウ,0:無所属,0:無所属,,,0:一般,0:有効,,")}));
}

TEST_F(StaffregTest, AutomaticNumberStopsAtTheLargestDecimalValue)
{
    // With 2147483646 registered, Bgetnum offers 2147483647; once that record exists, the next
    // press refuses with a message and leaves the typed "x".
    writeUsers({userLine("1001", "a"), userLine("2147483646", "b")});
    auto form = start();
    click(*form, "Ltuika");
    click(*form, "Bgetnum");
    EXPECT_EQ(text(*form, "Eusernum"), "2147483647");
    type(*form, "Eusername", "c");
    click(*form, "Badd");
    click(*form, "Ltuika");
    type(*form, "Eusernum", "x");
    click(*form, "Bgetnum");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral(
                                  "職員番号が2147483647に達しているため、自動発番できません。職員番号を入力して下さい。")}));
    EXPECT_EQ(text(*form, "Eusernum"), "x");
}

TEST_F(StaffregTest, FullRegisterOffersNoRow)
{
    // 999 records fill every grid row, so Ltuika finds no empty row, shows kRegisterFullMessage
    // and keeps the input closed.
    QStringList lines;
    for (int i = 1; i <= 999; ++i)
        lines.append(userLine(QString::number(1000 + i), "n"));
    writeUsers(lines);
    auto form = start();
    click(*form, "Ltuika");
    EXPECT_EQ(takeMessages(), QStringList({kRegisterFullMessage}));
    EXPECT_EQ(form->targetRow(), 0);
    EXPECT_FALSE(enabled(*form, "Pinput"));
    EXPECT_FALSE(enabled(*form, "Badd"));
    EXPECT_EQ(cell(*form, 999, 1), "1999");
}

TEST_F(StaffregTest, SelectingAndEditingARecord)
{
    writeUsers({userLine("1001", QStringLiteral("佐藤"), "YDFGcc$&"), userLine("1002", QStringLiteral("鈴木"))});
    auto form = start();
    // Row 5 holds no record, so the click opens nothing.
    clickRow(*form, 5); // no record there
    EXPECT_FALSE(enabled(*form, "Pinput"));
    clickRow(*form, 1);
    EXPECT_EQ(form->targetRow(), 1);
    EXPECT_EQ(text(*form, "Lseiribangou"), "1");
    EXPECT_EQ(text(*form, "Eusername"), QStringLiteral("佐藤"));
    EXPECT_EQ(text(*form, "CBsyozoku2"), QStringLiteral("7:１学年"));
    // The stored password is shown decoded in Epassword and as stored in EpassEncoded.
    EXPECT_EQ(text(*form, "Epassword"), "sato1001");
    EXPECT_EQ(text(*form, "EpassEncoded"), "YDFGcc$&");
    EXPECT_FALSE(enabled(*form, "Badd"));
    for (const char* name : {"Pinput", "Bedit", "Bdel", "Bcan"})
        EXPECT_TRUE(enabled(*form, name)) << name;

    // A record whose password does not decode never keeps the one shown before.
    clickRow(*form, 2);
    // The 1002 record has no password stored, so clicking it reports kBadChar.
    EXPECT_EQ(takeMessages(), QStringList({kBadChar}));
    EXPECT_EQ(text(*form, "Eusername"), QStringLiteral("鈴木"));
    EXPECT_EQ(text(*form, "Epassword"), "");
    EXPECT_EQ(text(*form, "EpassEncoded"), "");
    type(*form, "Eusernum", "1001"); // edit makes no duplicate test
    // "編集" writes the panel back into row 2, with the duplicate number and an empty password.
    click(*form, "Bedit");
    EXPECT_EQ(cell(*form, 2, 1), "1001");
    EXPECT_EQ(cell(*form, 2, 7), "");
    EXPECT_EQ(form->targetRow(), 0);
    for (const char* name : {"Pinput", "Bedit", "Bdel", "Bcan"})
        EXPECT_FALSE(enabled(*form, name)) << name;
    EXPECT_TRUE(enabled(*form, "BsaveUser"));

    clickRow(*form, 1);
    type(*form, "Eusername", "");
    click(*form, "Bedit");
    EXPECT_EQ(takeMessages(), QStringList({kEmptyInputMessage}));
    type(*form, "Eusername", QStringLiteral("佐藤　一郎"));
    type(*form, "Epassword", "newpass");
    click(*form, "Bedit");
    EXPECT_EQ(cell(*form, 1, 2), QStringLiteral("佐藤　一郎"));
    // The new password is stored in its scrambled form, not as typed.
    EXPECT_EQ(cell(*form, 1, 7), "EQSYXOS");
}

TEST_F(StaffregTest, DeletingMovesTheFollowingRecordsUp)
{
    QStringList lines;
    for (int i = 1; i <= 5; ++i)
        lines.append(userLine(QString::number(1000 + i), QStringLiteral("名%1").arg(i), "KWX"));
    writeUsers(lines);
    auto form = start();
    // Deleting row 3 moves 1004 and 1005 up one row and renumbers column 0 from 1; row 5 becomes
    // empty.
    clickRow(*form, 3);
    click(*form, "Bdel");
    QStringList numbers;
    for (int row = 1; row <= 5; ++row)
        numbers.append(cell(*form, row, 0) + ":" + cell(*form, row, 1));
    EXPECT_EQ(numbers, QStringList({"1:1001", "2:1002", "3:1004", "4:1005", ":"}));
    EXPECT_EQ(form->targetRow(), 0);
    // After a delete, focus moves to the save button.
    EXPECT_TRUE(get(*form, "BsaveUser")->hasFocus());
    for (const char* name : {"Pinput", "Bedit", "Bdel", "Bcan"})
        EXPECT_FALSE(enabled(*form, name)) << name;

    clickRow(*form, 4);
    click(*form, "Bdel");
    EXPECT_EQ(cell(*form, 3, 1), "1004");
    EXPECT_EQ(cell(*form, 4, 0), "");
    click(*form, "Ltuika");
    // After the second delete, the next add offers row 4, now the first empty row.
    EXPECT_EQ(text(*form, "Lseiribangou"), "4");
}

TEST_F(StaffregTest, CancelLeavesTheGrid)
{
    writeUsers({userLine("1001", "a")});
    auto form = start();
    click(*form, "Ltuika");
    type(*form, "Eusernum", "1002");
    type(*form, "Eusername", "b");
    // Cancel adds nothing, and BsaveUser stays off because nothing changed.
    click(*form, "Bcan");
    EXPECT_EQ(cell(*form, 2, 0), "");
    EXPECT_EQ(text(*form, "Eusernum"), "");
    EXPECT_EQ(form->targetRow(), 0);
    for (const char* name : {"Pinput", "Badd", "Bedit", "Bdel", "Bcan", "BsaveUser"})
        EXPECT_FALSE(enabled(*form, name)) << name;
}

TEST_F(StaffregTest, EnterInThePasswordEdit)
{
    auto form = start();
    click(*form, "Ltuika");
    struct Case {
        QString password;
        QString display;
        QStringList messages;
    };
    const QString twenty = QStringLiteral("Ab3$&@_-Zz9aB0cD1eF2");
    const QString scrambled = QStringLiteral("qWcyxzw+8ZbV6aNjeFl@");
    // The cases run in order on one edit: the last two are refused and leave the display as the
    // twenty-character case set it, which is why their expected display is scrambled.
    const Case cases[] = {
        {"abc", "KWX", {}},
        {"", "", {}},
        {twenty, scrambled, {}},
        {twenty + "x", scrambled, {QStringLiteral("パスワードは半角２０文字以下です！")}},
        {QStringLiteral("パス"), scrambled, {kBadChar}},
    };
    for (const Case& c : cases) {
        type(*form, "Epassword", c.password);
        enter(*form, "Epassword");
        EXPECT_EQ(text(*form, "EpassEncoded"), c.display) << c.password.toStdString();
        EXPECT_EQ(takeMessages(), c.messages) << c.password.toStdString();
    }
}

TEST_F(StaffregTest, ShowDecodeAndEncode)
{
    auto form = start();
    click(*form, "Ltuika");
    auto* password = get<QLineEdit>(*form, "Epassword");
    // Bunlock switches the password's echo mode between normal and masked.
    click(*form, "Bunlock");
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    click(*form, "Bunlock");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(get<QPushButton>(*form, "Bunlock")->text(), QStringLiteral("表示"));

    click(*form, "Bdecode"); // an empty display does not convert
    EXPECT_EQ(takeMessages(), QStringList({kBadChar}));
    type(*form, "Epassword", "sato1001");
    enter(*form, "Epassword");
    // Bdecode turns the display between its scrambled and plain forms and relabels itself each
    // time.
    click(*form, "Bdecode");
    EXPECT_EQ(text(*form, "EpassEncoded"), "sato1001");
    EXPECT_EQ(get<QPushButton>(*form, "Bdecode")->text(), QStringLiteral("エンコード"));
    click(*form, "Bdecode");
    EXPECT_EQ(text(*form, "EpassEncoded"), "YDFGcc$&");
    EXPECT_EQ(get<QPushButton>(*form, "Bdecode")->text(), QStringLiteral("デコード"));
}

TEST_F(StaffregTest, EnterMovesThroughTheEdits)
{
    auto form = start();
    click(*form, "Ltuika");
    // Enter in either transfer date edit goes back to the account edit; Enter in Epassword
    // scrambles instead, as EnterInThePasswordEdit checks.
    const std::pair<const char*, const char*> moves[] = {{"Eusernum", "Eusername"}, {"Eusername", "Euseryomi"},
                                                         {"Euseryomi", "Eacount"},  {"Eacount", "Epassword"},
                                                         {"Etennyuu", "Eacount"},   {"Etensyutu", "Eacount"}};
    for (const auto& [from, to] : moves) {
        get(*form, from)->setFocus();
        enter(*form, from);
        EXPECT_TRUE(get(*form, to)->hasFocus()) << from;
    }
}

TEST_F(StaffregTest, SaveWritesTheGridAndKeepsUnreadableLines)
{
    writeUsers({userLine("1001", QStringLiteral("佐藤")), QStringLiteral("1002,鈴木 花子,x"),
                userLine("1003", QStringLiteral("高橋"))});
    auto form = start();
    // The 1002 line is set aside at start.
    EXPECT_EQ(takeMessages(), QStringList({KeptLinesMessage(1)}));
    clickRow(*form, 1);
    EXPECT_EQ(takeMessages(), QStringList({kBadChar})); // no password stored
    click(*form, "Bdel");
    click(*form, "BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    // The kept line is written after the grid's records.
    EXPECT_EQ(userBytes(), cp932Lines({userLine("1003", QStringLiteral("高橋")), QStringLiteral("1002,鈴木 花子,x")}));
    // After a successful save, these buttons are all off again.
    for (const char* name : {"Badd", "Bedit", "Bdel", "BsaveUser"})
        EXPECT_FALSE(enabled(*form, name)) << name;

    clickRow(*form, 1);
    takeMessages();
    click(*form, "Bdel");
    click(*form, "BsaveUser"); // nothing left to save
    // Deleting the last record leaves nothing to save: the save is refused, and the file, with its
    // kept line, is not rewritten.
    EXPECT_EQ(takeMessages(), QStringList({kNoRecordsMessage}));
    EXPECT_EQ(userBytes(), cp932Lines({userLine("1003", QStringLiteral("高橋")), QStringLiteral("1002,鈴木 花子,x")}));
}

TEST_F(StaffregTest, SaveIntoAMissingFolderKeepsTheGrid)
{
    auto form = start();
    // The folder is removed after start, so the write itself fails.
    QDir(host(tavor::kEnvFolder)).removeRecursively();
    click(*form, "Ltuika");
    type(*form, "Eusernum", "1001");
    type(*form, "Eusername", "a");
    click(*form, "Badd");
    click(*form, "BsaveUser");
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    // The single message names the staff file; the grid keeps the record and saving stays
    // possible.
    EXPECT_TRUE(messages.first().contains("tvuser.txt")) << messages.first().toStdString();
    EXPECT_EQ(cell(*form, 1, 1), "1001");
    EXPECT_TRUE(enabled(*form, "BsaveUser"));
}

TEST_F(StaffregTest, EditingInTheGrid)
{
    writeUsers({userLine("1001", QStringLiteral("佐藤"), "YDFGcc$&"), userLine("1002", QStringLiteral("鈴木"))});
    auto form = start();
    auto* model = get<QTableView>(*form, "SGuser")->model();
    // The sequence column, every cell of an empty row, and column 12 take no edits.
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(2, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 12)) & Qt::ItemIsEditable);
    struct Case {
        int row;
        int column;
        QString typed;
        QString message;
    };
    const Case refused[] = {
        {1, 1, "", QStringLiteral("未入力のデータがあります！")},
        {1, 1, "1002", QStringLiteral("職員番号が重複しています。")},
        {2, 2, "", QStringLiteral("未入力のデータがあります！")},
        {2, 2, QStringLiteral("𠮷田"), UnstorableText(QStringLiteral("2行目の氏名"))},
        {1, 6, "a b", UnstorableText(QStringLiteral("1行目のﾕｰｻﾞｰ名"))},
        {1, 7, "pass word", kBadChar},
    };
    // Each refused setData returns false, and its message is collected only after processEvents.
    for (const Case& c : refused) {
        EXPECT_FALSE(model->setData(model->index(c.row - 1, c.column), c.typed)) << c.typed.toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(takeMessages(), QStringList({c.message})) << c.typed.toStdString();
    }
    // Refused edits change nothing: saving stays off and the file remains as written.
    EXPECT_FALSE(enabled(*form, "BsaveUser"));
    EXPECT_EQ(userBytes(), cp932Lines({userLine("1001", QStringLiteral("佐藤"), "YDFGcc$&"),
                                       userLine("1002", QStringLiteral("鈴木"))}));

    // The password cell is edited as the password itself and stored scrambled.
    EXPECT_EQ(model->index(0, 7).data(Qt::EditRole).toString(), "sato1001");
    EXPECT_EQ(model->index(0, 7).data().toString(), "YDFGcc$&");
    EXPECT_TRUE(model->setData(model->index(0, 7), "newpass"));
    EXPECT_TRUE(model->setData(model->index(0, 2), QStringLiteral("佐藤 一郎")));
    EXPECT_TRUE(model->setData(model->index(1, 1), "1003"));
    EXPECT_TRUE(enabled(*form, "BsaveUser"));
    click(*form, "BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    // The row renumbered 1003 keeps its other fields, including the account u1002 that came from
    // its old number.
    EXPECT_EQ(userBytes(), cp932Lines({userLine("1001", QStringLiteral("佐藤　一郎"), "EQSYXOS"),
                                       QStringLiteral("1003,鈴木,ヨミ,2:国語,7:１学年,u1002,,0:一般,0:有効,,")}));
}

// The record shown in the input panel, edited in the grid through the
// grid's own editors: "編集" then writes the row as the cells left it.
TEST_F(StaffregTest, AfterACellEditTheInputPanelShowsTheRowAsItNowStands)
{
    writeUsers({userLine("1001", QStringLiteral("佐藤"), "YDFGcc$&"), userLine("1002", QStringLiteral("鈴木"), "YDFGcc$&")});
    auto form = start();
    auto* grid = get<QTableView>(*form, "SGuser");
    // Types into the editor of a cell and presses Enter.
    const auto editCell = [&](int row, int column, const QString& typed) {
        const QModelIndex index = grid->model()->index(row - 1, column);
        grid->setCurrentIndex(index);
        grid->edit(index);
        // The open editor is the QLineEdit child of the grid's viewport.
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        EXPECT_TRUE(editor);
        if (!editor)
            return QLineEdit::Normal;
        const QLineEdit::EchoMode echo = editor->echoMode();
        editor->selectAll();
        editor->del();
        typeAsUser(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
        // Returns the echo mode read before typing, so callers can check how the editor was
        // masked.
        return echo;
    };
    clickRow(*form, 1);
    EXPECT_EQ(text(*form, "Epassword"), "sato1001");

    // The password cell's editor is masked as the panel's password edit is.
    EXPECT_EQ(editCell(1, 7, "newpass"), QLineEdit::Password);
    // Edits to the row shown in the panel reach the panel: the name with its full-width blank, the
    // new password, and its scrambled form.
    EXPECT_EQ(editCell(1, 2, QStringLiteral("佐藤 一郎")), QLineEdit::Normal);
    EXPECT_EQ(text(*form, "Eusername"), QStringLiteral("佐藤　一郎"));
    EXPECT_EQ(text(*form, "Epassword"), "newpass");
    EXPECT_EQ(text(*form, "EpassEncoded"), "EQSYXOS");
    EXPECT_EQ(text(*form, "Lseiribangou"), "1");
    EXPECT_TRUE(enabled(*form, "Bedit"));

    type(*form, "Euseryomi", QStringLiteral("サトウ"));
    // "編集" then writes the panel, so the reading typed there joins the cell edits in the saved
    // row.
    click(*form, "Bedit");
    click(*form, "BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("職員データを更新しました。")}));
    EXPECT_EQ(userBytes(),
              cp932Lines({QStringLiteral("1001,佐藤　一郎,サトウ,2:国語,7:１学年,u1001,EQSYXOS,0:一般,0:有効,,"),
                          userLine("1002", QStringLiteral("鈴木"), "YDFGcc$&")}));

    // With the panel's password shown, so is the cell's; an edit of another
    // row leaves the panel as it is.
    clickRow(*form, 2);
    click(*form, "Bunlock");
    type(*form, "Euseryomi", QStringLiteral("スズキ"));
    EXPECT_EQ(editCell(1, 7, "secret"), QLineEdit::Normal);
    EXPECT_EQ(text(*form, "Euseryomi"), QStringLiteral("スズキ"));
    EXPECT_EQ(text(*form, "Eusername"), QStringLiteral("鈴木"));
    // Row 1's cell edit still stores the new password in scrambled form.
    EXPECT_EQ(cell(*form, 1, 7), "YQXCZS");
    EXPECT_EQ(takeMessages(), QStringList());
}

// "編集" may leave two records with one number; their other cells can still
// be edited, and only a number typed into the number cell is refused.
TEST_F(StaffregTest, OnlyTheNumberCellIsTestedForADuplicate)
{
    writeUsers({userLine("1001", QStringLiteral("佐藤")), userLine("1002", QStringLiteral("鈴木"))});
    auto form = start();
    auto* model = get<QTableView>(*form, "SGuser")->model();
    clickRow(*form, 2);
    EXPECT_EQ(takeMessages(), QStringList({kBadChar})); // no password stored
    type(*form, "Eusernum", "1001");
    click(*form, "Bedit");
    EXPECT_EQ(cell(*form, 2, 1), "1001");

    // Other cells of both rows sharing 1001 take edits without any duplicate message.
    EXPECT_TRUE(model->setData(model->index(1, 2), QStringLiteral("鈴木 花子")));
    EXPECT_TRUE(model->setData(model->index(1, 8), QStringLiteral("2:管理者")));
    EXPECT_TRUE(model->setData(model->index(0, 3), QStringLiteral("サトウ")));
    QCoreApplication::processEvents();
    EXPECT_EQ(takeMessages(), QStringList());
    // A trailing blank in a number is refused as unstorable, not as a duplicate.
    EXPECT_FALSE(model->setData(model->index(1, 1), "1001 "));
    QCoreApplication::processEvents();
    EXPECT_EQ(takeMessages(), QStringList({UnstorableText(QStringLiteral("2行目の職員番号"))}));
    EXPECT_TRUE(model->setData(model->index(1, 1), "1003"));
    // Row 1 may not take 1003 once row 2 holds it.
    EXPECT_FALSE(model->setData(model->index(0, 1), "1003"));
    QCoreApplication::processEvents();
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("職員番号が重複しています。")}));
    click(*form, "BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("職員データを更新しました。")}));
    EXPECT_EQ(userBytes(), cp932Lines({QStringLiteral("1001,佐藤,サトウ,2:国語,7:１学年,u1001,,0:一般,0:有効,,"),
                                       QStringLiteral("1003,鈴木　花子,ヨミ,2:国語,7:１学年,u1002,,2:管理者,0:有効,,")}));
}

// An affiliation list that cannot be read offers none of its items, not
// even the defaults; a record then takes the affiliation as typed, or none.
TEST_F(StaffregTest, AnAffiliationListThatCannotBeReadOffersNoItem)
{
    // The pipe stands where list 1's file is expected.
    ASSERT_EQ(::mkfifo(QFile::encodeName(host(QStringLiteral("\\TavorData\\ENV\\tvsys_syokuin_syozoku1.txt"))).constData(), 0644), 0);
    auto form = start();
    EXPECT_EQ(takeMessages(),
              QStringList({QStringLiteral("ファイル \\TavorData\\ENV\\tvsys_syokuin_syozoku1.txt を開けません。")}));
    EXPECT_EQ(items(*form, "CBsyozoku1"), QStringList());
    EXPECT_EQ(items(*form, "CBsyozoku2").first(), QStringLiteral("0:無所属")); // no file: the defaults
    click(*form, "Ltuika");
    // The new record's first affiliation combo shows nothing.
    EXPECT_EQ(text(*form, "CBsyozoku1"), "");
    type(*form, "Eusernum", "1001");
    type(*form, "Eusername", QStringLiteral("新任"));
    click(*form, "Badd");
    click(*form, "BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("職員データを更新しました。")}));
    // The record stores an empty first affiliation and "0:無所属" for the second.
    EXPECT_EQ(userBytes(), cp932Lines({QStringLiteral("1001,新任,,,0:無所属,,,0:一般,0:有効,,")}));
}

TEST_F(StaffregTest, FilesThatCannotBeReadAtStartAreNeverSavedOver)
{
    // List 2 has a readable file with one item.
    writeBytes(QStringLiteral("\\TavorData\\ENV\\tvsys_syokuin_syozoku2.txt"), cp932Lines({QStringLiteral("1:総務")}));
    // Pipes in place of the school settings, the staff file and affiliation
    // list 1: they are there, but nothing can be read from them.
    const QString unreadable[] = {tavor::kSchoolSettingsPath, staffreg::UserFilePath({}),
                                  QStringLiteral("\\TavorData\\ENV\\tvsys_syokuin_syozoku1.txt")};
    for (const QString& path : unreadable)
        ASSERT_EQ(::mkfifo(QFile::encodeName(host(path)).constData(), 0644), 0);
    auto form = start();
    // Each file in its own step: the terminal number and list 2 are loaded all the same.
    EXPECT_EQ(takeMessages(),
              QStringList({QStringLiteral("ファイル \\TavorData\\ENV\\tvsys_school.txt を開けません。"),
                           QStringLiteral("ファイル \\TavorData\\ENV\\tvsys_syokuin_syozoku1.txt を開けません。"),
                           QStringLiteral("ファイル \\TavorData\\ENV\\tvuser.txt を開けません。")}));
    // The terminal number comes from its own file, which is still read.
    EXPECT_EQ(text(*form, "LtanmatuNUM"), QStringLiteral("端末番号：7"));
    EXPECT_EQ(items(*form, "CBsyozoku2"), QStringList({QStringLiteral("1:総務")}));
    // List box 1 shows no items either.
    EXPECT_EQ(items(*form, "LBsyozoku1"), QStringList());

    click(*form, "Ltuika");
    type(*form, "Eusernum", "1001");
    type(*form, "Eusername", QStringLiteral("新任"));
    click(*form, "Badd");
    click(*form, "BsaveUser");
    // The staff file that could not be read is not saved over.
    EXPECT_EQ(takeMessages(),
              QStringList({QStringLiteral("職員データを記録できませんでした！\n職員データのファイルを読み込めなかったため、"
                                          "保存していません。ファイルを確かめてから、職員管理を起動し直して下さい。")}));

    // N3 shows the settings panel, with list 1 chosen.
    get<QAction>(*form, "N3")->trigger();
    click(*form, "LtuikaKM");
    type(*form, "Ekoumokuname", QStringLiteral("国語"));
    click(*form, "BaddKM");
    click(*form, "BsaveKM");
    // The unread list 1 refuses its save with SyozokuUnreadMessage.
    EXPECT_EQ(takeMessages(),
              QStringList({QStringLiteral("所属１を更新できませんでした！\n所属１のファイルを読み込めなかったため、"
                                          "保存していません。ファイルを確かめてから、職員管理を起動し直して下さい。")}));
    for (const QString& path : unreadable) {
        const QFileInfo info(host(path));
        EXPECT_TRUE(info.exists() && !info.isFile()) << path.toStdString(); // still the pipe
    }

    // The list that was read is saved as ever.
    get<QRadioButton>(*form, "RBsyozoku2")->click();
    click(*form, "LtuikaKM");
    // The proposed number is 2, the highest number in "1:総務" plus 1, so the saved item is "2:教務".
    type(*form, "Ekoumokuname", QStringLiteral("教務"));
    click(*form, "BaddKM");
    click(*form, "BsaveKM");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("所属２を更新しました。")}));
    EXPECT_EQ(readBytes(QStringLiteral("\\TavorData\\ENV\\tvsys_syokuin_syozoku2.txt")),
              cp932Lines({QStringLiteral("1:総務"), QStringLiteral("2:教務")}));
}

TEST_F(StaffregTest, ATerminalFileThatCannotBeReadLeavesTheStaffFileAlone)
{
    writeUsers({userLine("1001", QStringLiteral("佐藤"))});
    // The staff file's bytes before start, compared after the save.
    const QByteArray before = userBytes();
    QFile::remove(host(tavor::kTanmatuPath));
    ASSERT_EQ(::mkfifo(QFile::encodeName(host(tavor::kTanmatuPath)).constData(), 0644), 0);
    auto form = start();
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("ファイル C:\\Tavor\\ENV\\tvsys_tanmatu.txt を開けません。")}));
    click(*form, "Ltuika");
    type(*form, "Eusernum", "1002");
    type(*form, "Eusername", QStringLiteral("新任"));
    click(*form, "Badd");
    click(*form, "BsaveUser");
    // The save brings a single message, and the bytes stay as they were.
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_EQ(userBytes(), before);
}

TEST_F(StaffregTest, InputMethodCharactersAreSavedAsCodePage932HoldsThem)
{
    writeUsers({userLine("1001", QStringLiteral("佐藤"))});
    auto form = start();
    // Typed into the input panel...
    click(*form, "Ltuika");
    type(*form, "Eusernum", "1002");
    // Typed through the input method: a wave dash and a minus sign inside the name.
    type(*form, "Eusername", QStringLiteral("8:30\u301C15:30\u2212"));
    click(*form, "Badd");
    // ...and in place in the grid.
    auto* grid = get<QTableView>(*form, "SGuser");
    const QModelIndex name = grid->model()->index(0, 2);
    // Row 1's name cell is edited in place.
    grid->edit(name);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    editor->del();
    typeAsUser(editor, QStringLiteral("\u00A5\u2016\u203E"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid takes the edit once the key is handled
    click(*form, "BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    // ～ － and ￥ ∥ ￣ in code page 932.
    const QByteArray bytes = userBytes();
    // Row 1 is written first and the added 1002 record second, joined by CRLF; on failure the
    // bytes are printed in hex.
    EXPECT_TRUE(bytes.startsWith("1001,\x81\x8F\x81\x61\x81\x50,")) << bytes.toHex().toStdString();
    EXPECT_TRUE(bytes.contains("\r\n1002,8:30\x81\x60" "15:30\x81\x7C,")) << bytes.toHex().toStdString();
}

TEST_F(StaffregTest, MenusVersionAndClosing)
{
    auto form = start();
    // N5 shows the version message.
    get<QAction>(*form, "N5")->trigger();
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("Bld.002 2019/05/15\nTavor staffreg.exe")}));
    get<QAction>(*form, "N3")->trigger();
    EXPECT_TRUE(get(*form, "Psettei")->isVisible());
    // A second N3 hides the panel again.
    get<QAction>(*form, "N3")->trigger();
    EXPECT_FALSE(get(*form, "Psettei")->isVisible());
    // With nothing pending, the form allows itself to close.
    EXPECT_TRUE(form->FormCloseQuery());
    click(*form, "Ltuika"); // unsaved work does not hold the window
    type(*form, "Eusernum", "1001");
    // N2 closes the window even while a record is being typed.
    get<QAction>(*form, "N2")->trigger();
    EXPECT_FALSE(form->isVisible());
}
