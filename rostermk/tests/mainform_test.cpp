/*
 * Drives the rostermk main window end to end on the offscreen platform: each test writes settings,
 * teacher, roster or import files into the data tree, builds the form, operates it through the
 * fixture helpers, and checks labels, combos, collected messages, sibling program starts and the
 * bytes written back. takeMessages and takeStarts drain what the test support collected, so each
 * check sees only what happened since the previous drain. Files are compared as code page 932
 * lines, and readBytes yields "<missing>" for a file that does not exist.
 */
#include "formtest.h"

#include "platform/windowplace.h"

#include <QScreen>

TEST_F(RostermkFormTest, StartUpShowsTheSchoolAndTheGrades)
{
    const QString startFolder = plat::currentFolder();
    auto form = start();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tavor・クラス名簿ファイル作成（生徒・担任）"));
    EXPECT_FALSE(form->standalone());
    EXPECT_FALSE(plat::endRequested());
    EXPECT_EQ(text(*form, "Lnendo"), "2019");
    EXPECT_EQ(text(*form, "Lschool"), QStringLiteral("青葉台中学校"));
    EXPECT_EQ(text(*form, "Lgakki"), QStringLiteral("３学期制"));
    EXPECT_EQ(text(*form, "Lzigen"), QStringLiteral("６時限（4+2)"));
    EXPECT_EQ(text(*form, "Lgakunen"), QStringLiteral("学年構成：3"));
    EXPECT_EQ(text(*form, "Lkurasu"), QStringLiteral("クラス構成：5"));
    EXPECT_EQ(text(*form, "Lbikou"), QStringLiteral("サンプル"));
    EXPECT_FALSE(get(*form, "Lbikou")->isVisible());
    // The path label shows the working folder as it was before the form was built.
    EXPECT_EQ(text(*form, "Lsyspath"), startFolder);
    EXPECT_EQ(text(*form, "LnyuugakuNendo"), QStringLiteral("年度入学生"));

    EXPECT_EQ(items(combo(*form, "CBgrade")), QStringList({QStringLiteral("1学年"), QStringLiteral("2学年"), QStringLiteral("3学年")}));
    EXPECT_EQ(combo(*form, "CBsenseiList")->count(), 0); // no teacher list: no message
    EXPECT_EQ(combo(*form, "CBsenseiList")->placeholderText(), QStringLiteral("選んで下さい。"));
    auto* grid = get<QTableWidget>(*form, "SGclass");
    // The header names are indexed by column so a mismatch reports the column that differs.
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(grid->horizontalHeaderItem(column)->text(),
                  QStringList({QStringLiteral("番号"), QStringLiteral("年"), QStringLiteral("組"), QStringLiteral("席"),
                               QStringLiteral("氏名"), QStringLiteral("生徒ID")})
                      .at(column));

    for (const char* name : {"BsaveSensei", "BmakeTanList", "BsaveAll"})
        EXPECT_FALSE(button(*form, name)->isEnabled()) << name;
    EXPECT_FALSE(get(*form, "Pbase")->isEnabled());
    for (const char* name : {"PsenseiMeibo", "PseitoMeibo", "Pkari"})
        EXPECT_FALSE(get(*form, name)->isVisible()) << name;
    EXPECT_TRUE(get(*form, "PclassID")->isVisible());
    // Boxes up to Etan20 exist and hold the placeholder even though the settings give five
    // classes.
    EXPECT_EQ(tannin(*form, 1), QStringLiteral("担任を選んで下さい。"));
    EXPECT_EQ(tannin(*form, 20), QStringLiteral("担任を選んで下さい。"));
    // Only Etan10 carries the input hint as its status tip; Etan11 has none.
    EXPECT_EQ(get<QLineEdit>(*form, "Etan10")->statusTip(),
              QStringLiteral("担任の入力は、このテキストボックスをクリック後、先生一覧リストから先生名を選択して下さい。"));
    EXPECT_EQ(get<QLineEdit>(*form, "Etan11")->statusTip(), "");
    EXPECT_TRUE(get<QRadioButton>(*form, "RBidari")->isChecked());

    QStringList menus;
    for (QAction* action : form->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, QStringList({QStringLiteral("メニュー"), QStringLiteral("先生一覧に職員データをインポート"),
                                  QStringLiteral("クラスデータに生徒データをインポート"), QStringLiteral("ヘルプ")}));

    // Activating again adds nothing and keeps the choice.
    choose(*form, "CBgrade", QStringLiteral("2学年"));
    // Called directly to run the activation step a second time.
    form->FormActivate();
    EXPECT_EQ(combo(*form, "CBgrade")->count(), 3);
    EXPECT_EQ(combo(*form, "CBgrade")->currentText(), QStringLiteral("2学年"));
}

TEST_F(RostermkFormTest, SchoolYearAndAdmissionYearOfTheChosenGrade)
{
    struct Case {
        int year, month, day;
        int grade;
        const char* schoolYear;
        const char* admission;
    };
    // The school year starts in April, so January to March belong to the previous calendar year;
    // the admission year is school year minus grade plus one, e.g. 2021-01-15 in grade 2 gives
    // 2020 - 2 + 1 = 2019.
    const Case cases[] = {
        {2019, 6, 6, 3, "2019", "2017年度入学生"},   {2020, 3, 31, 1, "2019", "2019年度入学生"},
        {2020, 4, 1, 1, "2020", "2020年度入学生"},   {2021, 1, 15, 2, "2020", "2019年度入学生"},
    };
    for (const Case& c : cases) {
        // The clock is fixed before the form is built because the school year label is filled at
        // start-up.
        setNow(c.year, c.month, c.day);
        auto form = start();
        EXPECT_EQ(text(*form, "Lnendo"), c.schoolYear);
        choose(*form, "CBgrade", QStringLiteral("%1学年").arg(c.grade));
        EXPECT_EQ(form->workspace().grade, c.grade);
        EXPECT_EQ(text(*form, "LnyuugakuNendo"), QString::fromUtf8(c.admission));
        // Choosing any grade enables Pbase, which start-up leaves disabled.
        EXPECT_TRUE(get(*form, "Pbase")->isEnabled());
    }
}

TEST_F(RostermkFormTest, GradeCountsFromTheSettingsFile)
{
    // Only key 2 with zero grades: the grade combo stays empty.
    writeBytes(kSchoolPath, cp932Lines({"2,0,0"}));
    auto none = start();
    EXPECT_EQ(combo(*none, "CBgrade")->count(), 0);
    EXPECT_EQ(text(*none, "Lschool"), QStringLiteral("学校名")); // no key 1: the placeholder stays

    // Counts of 99 are capped: the combo gets 14 grades and the class count becomes 20.
    writeBytes(kSchoolPath, cp932Lines({"2,-1,99", "3,0,99"}));
    auto many = start();
    EXPECT_EQ(combo(*many, "CBgrade")->count(), 14);
    EXPECT_EQ(many->scope().classCount, 20);
    choose(*many, "CBgrade", QStringLiteral("14学年"));
    // With the school year at 2019, grade 14 gives 2019 - 14 + 1 = 2006.
    EXPECT_EQ(text(*many, "LnyuugakuNendo"), QStringLiteral("2006年度入学生"));
}

TEST_F(RostermkFormTest, WithItsCodeAMissingSettingsFileEndsTheProgram)
{
    // Any first argument whose decimal value is 764 is the program's code.
    for (const char* argument : {"764", "0764", "764abc"}) {
        // Each pass removes the settings file and clears the end request so the previous
        // argument's result does not carry over.
        QFile::remove(host(kSchoolPath));
        writeBytes(kSenseiPath, cp932Lines({QStringLiteral("1001,佐藤　一郎")}));
        plat::resetEndRequest();
        plat::setArguments({argument});
        TMainForm form;
        EXPECT_EQ(takeMessages(), QStringList({kNoSettings})) << argument;
        EXPECT_TRUE(takeStarts().empty()); // campuscfg is not started
        EXPECT_TRUE(plat::endRequested());
        EXPECT_FALSE(form.standalone());
        EXPECT_EQ(combo(form, "CBsenseiList")->count(), 1); // start-up still ran to its end
        // With an end requested, runMainWindow returns 0 and the window is never shown.
        EXPECT_EQ(plat::runMainWindow(&form), 0);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(RostermkFormTest, StandaloneStartsCampuscfgAndReadsItsSettings)
{
    QFile::remove(host(kSchoolPath));
    // With no argument the run is standalone, and a missing settings file makes it start campuscfg
    // and wait.
    plat::setArguments({});
    bool minimisedWhileWaiting = false;
    // The callback runs during the wait: it records whether the form was minimised then, writes a
    // settings file of two grades and eight classes, and reports success only for the expected
    // program name.
    allowSiblings([&](const plat::SiblingStart& s) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TMainForm*>(window))
                minimisedWhileWaiting = window->windowState() & Qt::WindowMinimized;
        }
        writeBytes(kSchoolPath, cp932Lines(schoolLines(2, 8)));
        return s.exeName == "campuscfg.exe";
    });
    auto form = start();
    EXPECT_EQ(takeMessages(), QStringList({kNoSettingsStart}));
    const auto starts = takeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].exeName, "campuscfg.exe");
    EXPECT_EQ(starts[0].arguments, QStringList({"592"}));
    EXPECT_TRUE(starts[0].wait);
    EXPECT_TRUE(minimisedWhileWaiting);
    // The form is restored once campuscfg returns.
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->standalone());
    EXPECT_FALSE(plat::endRequested());
    // The settings are read again after campuscfg returns, so the new grade and class counts
    // appear.
    EXPECT_EQ(items(combo(*form, "CBgrade")), QStringList({QStringLiteral("1学年"), QStringLiteral("2学年")}));
    EXPECT_EQ(form->scope().classCount, 8);
}

TEST_F(RostermkFormTest, StandaloneEndsQuietlyWhenCampuscfgSavesNothing)
{
    QFile::remove(host(kSchoolPath));
    // An empty argument list, a non-numeric argument and "592" all count as standalone, because
    // only a first argument whose decimal value is 764 selects the coded path.
    for (const char* argument : {"", "abc", "592"}) {
        plat::resetEndRequest();
        plat::setArguments(*argument ? QStringList{argument} : QStringList{});
        // The callback reports success but writes no settings, so the file is still missing
        // afterwards and the program ends with no further message.
        allowSiblings([](const plat::SiblingStart&) { return true; });
        TMainForm form;
        EXPECT_EQ(takeMessages(), QStringList({kNoSettingsStart})) << argument;
        EXPECT_EQ(takeStarts().size(), 1u);
        EXPECT_TRUE(plat::endRequested());
        EXPECT_EQ(plat::runMainWindow(&form), 0);
    }
}

TEST_F(RostermkFormTest, StandaloneWithSettingsRunsNormally)
{
    plat::setArguments({});
    auto form = start();
    // Standalone with a settings file reads it as the coded start does and requests no end.
    EXPECT_TRUE(form->standalone());
    EXPECT_FALSE(plat::endRequested());
    EXPECT_EQ(combo(*form, "CBgrade")->count(), 3);
}

TEST_F(RostermkFormTest, VersionMessageAndClosing)
{
    auto form = start();
    trigger(*form, "N4");
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Bld.002 2019/06/18 \nRolvia rostermk.exe"));
    EXPECT_EQ(messages[0].split(u'\n').size(), 2);

    // The form is shown again after the trigger so that BBclose is checked on its own.
    trigger(*form, "N2");
    EXPECT_FALSE(form->isVisible());
    form->show();
    click(*form, "BBclose");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(RostermkFormTest, StaffImportBuildsAndSavesTheTeacherList)
{
    // The teacher folder is removed so the save below has to create it.
    QDir(host("\\TavorData\\SENSEI")).removeRecursively();
    // A header line, an administrator numbered 0001 and two teachers; only the two teachers reach
    // the combo.
    writeBytes("D:\\import\\staff.csv", cp932Lines({QStringLiteral("職員番号,氏名,所属"), QStringLiteral("0001,管理者,"),
                                                   QStringLiteral("1011,佐藤　一郎,国語"), QStringLiteral("1012,髙橋　①,数学")}));
    auto form = start();
    trigger(*form, "N6");
    EXPECT_TRUE(get(*form, "PsenseiMeibo")->isVisible());

    plat::DialogSeam::queueOpenFile(""); // cancelled: nothing
    click(*form, "BinportSensei");
    EXPECT_FALSE(get(*form, "Pkari")->isVisible());
    // An unreadable file gives the read error and leaves the form out of import mode.
    openIntoPreview(*form, "BinportSensei", "D:\\import\\nothing.csv");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("指定したファイルを読み込むことができませんでした！")}));
    EXPECT_EQ(form->importMode(), kNoImport);

    // A dialog that moved the current folder: it is set back to the start folder.
    const QString startFolder = plat::currentFolder();
    QDir::setCurrent(host("C:\\"));
    openIntoPreview(*form, "BinportSensei", "D:\\import\\staff.csv");
    EXPECT_EQ(plat::currentFolder(), startFolder);
    EXPECT_EQ(form->importMode(), kStaffImport);
    EXPECT_TRUE(get(*form, "Pkari")->isVisible());
    EXPECT_TRUE(get(*form, "LsenseiExp")->isVisible());
    EXPECT_EQ(text(*form, "Lkarifnm"), "D:\\import\\staff.csv");
    // A file the dialog gives as a host path is named as the user knows it.
    openIntoPreview(*form, "BinportSensei", host("D:\\import\\staff.csv"));
    EXPECT_EQ(text(*form, "Lkarifnm"), "D:\\import\\staff.csv");
    auto* preview = get<QListWidget>(*form, "LBkari");
    EXPECT_EQ(preview->count(), 4);
    // Items are not widgets, so the click goes to the viewport at the centre of the third item's
    // rectangle.
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, preview->visualItemRect(preview->item(2)).center());
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("職員番号,氏名,所属")})); // always the first line

    // Confirming closes both panels, clears the file label and leaves import mode.
    click(*form, "LkariOK");
    for (const char* name : {"PsenseiMeibo", "Pkari"})
        EXPECT_FALSE(get(*form, name)->isVisible()) << name;
    EXPECT_EQ(form->importMode(), kNoImport);
    EXPECT_EQ(text(*form, "Lkarifnm"), "");
    EXPECT_EQ(items(combo(*form, "CBsenseiList")), QStringList({QStringLiteral("1011,佐藤　一郎"), QStringLiteral("1012,髙橋　①")}));
    // The teacher save is enabled only once an import has been confirmed.
    ASSERT_TRUE(button(*form, "BsaveSensei")->isEnabled());
    click(*form, "BsaveSensei");
    EXPECT_EQ(takeMessages(), QStringList({kSenseiSaved}));
    // The saved file holds the combo's lines in file order.
    EXPECT_EQ(readBytes(kSenseiPath), cp932Lines({QStringLiteral("1011,佐藤　一郎"), QStringLiteral("1012,髙橋　①")}));

    // A staff file without teachers: an empty combo; saving now writes an empty list.
    writeBytes("D:\\import\\admins.csv", cp932Lines({QStringLiteral("0001,管理者")}));
    importStaff(*form, "D:\\import\\admins.csv");
    EXPECT_EQ(combo(*form, "CBsenseiList")->count(), 0);
    EXPECT_TRUE(button(*form, "BsaveSensei")->isEnabled());
    click(*form, "BsaveSensei");
    EXPECT_EQ(takeMessages(), QStringList({kSenseiSaved}));
    // An empty list gives a zero-byte file, not a lone line break as an empty class file has.
    EXPECT_EQ(readBytes(kSenseiPath), "");
}

TEST_F(RostermkFormTest, CancelledStaffImportKeepsTheTeacherList)
{
    writeBytes(kSenseiPath, cp932Lines({QStringLiteral("1001,佐藤　一郎")}));
    writeBytes("D:\\import\\staff.csv", cp932Lines({QStringLiteral("1011,鈴木")}));
    auto form = start();
    EXPECT_EQ(items(combo(*form, "CBsenseiList")), QStringList({QStringLiteral("1001,佐藤　一郎")}));
    trigger(*form, "N6");
    openIntoPreview(*form, "BinportSensei", "D:\\import\\staff.csv");
    // Rejecting the preview keeps the teacher list loaded at start-up and leaves its save
    // disabled.
    click(*form, "LkariNO");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("作業を中止しました。")}));
    EXPECT_FALSE(get(*form, "Pkari")->isVisible());
    EXPECT_FALSE(get(*form, "PsenseiMeibo")->isVisible());
    EXPECT_EQ(form->importMode(), kNoImport);
    EXPECT_EQ(items(combo(*form, "CBsenseiList")), QStringList({QStringLiteral("1001,佐藤　一郎")}));
    EXPECT_FALSE(button(*form, "BsaveSensei")->isEnabled());

    // A cancelled pupil import says nothing.
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    trigger(*form, "N5");
    // The staff file is reused as pupil input; in pupil mode the staff note label stays hidden.
    openIntoPreview(*form, "BinportSeito", "D:\\import\\staff.csv");
    EXPECT_FALSE(get(*form, "LsenseiExp")->isVisible());
    click(*form, "LkariNO");
    EXPECT_FALSE(get(*form, "PseitoMeibo")->isVisible());
    EXPECT_FALSE(button(*form, "BsaveAll")->isEnabled());
}

TEST_F(RostermkFormTest, PupilImportNeedsAGrade)
{
    auto form = start();
    trigger(*form, "N5");
    click(*form, "BinportSeito");
    EXPECT_EQ(takeMessages(), QStringList({kChooseGrade})); // and no file dialog
    // The bulk save and the homeroom list save both refuse with the same prompt when no grade is
    // chosen.
    form->BsaveAllClick();
    form->BmakeTanListClick();
    EXPECT_EQ(takeMessages(), QStringList({kChooseGrade, kChooseGrade}));
    click(*form, "LclosePseito");
    EXPECT_FALSE(get(*form, "PseitoMeibo")->isVisible());
}

TEST_F(RostermkFormTest, GradeSavedFromACsvWithIds)
{
    writeBytes(kSenseiPath, cp932Lines({QStringLiteral("1001,佐藤　一郎"), QStringLiteral("1002,鈴木　花子")}));
    // The import has a header, two class-1 pupils out of seat order, a class-3 pupil with an extra
    // field, a grade-2 pupil and a class-7 pupil.
    writeBytes("D:\\import\\pupils.csv",
               cp932Lines({QStringLiteral("生徒ID,年,組,席,氏名"), QStringLiteral("20190002,1,1,2,石井　結衣"),
                           QStringLiteral("20190001,1,1,1,青木　蓮"), QStringLiteral("20190010,1,3,1,上田　陽翔,備考"),
                           QStringLiteral("20180001,2,1,1,二年　生徒"), QStringLiteral("20190020,1,7,1,江藤　凛")}));
    QDir(host("\\TavorData\\SEITO\\2019")).removeRecursively();
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    importPupils(*form, "D:\\import\\pupils.csv");
    // Each list line is a code made of the grade, a two-digit class and a two-digit seat, then the
    // name and the ID, in file order: 1,1,2 gives 10102. The grade-2 pupil is dropped.
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass01")),
              QStringList({QStringLiteral("10102,石井　結衣,20190002"), QStringLiteral("10101,青木　蓮,20190001")}));
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass07")), QStringList({QStringLiteral("10701,江藤　凛,20190020")}));
    EXPECT_FALSE(get(*form, "PseitoMeibo")->isVisible());
    ASSERT_TRUE(button(*form, "BsaveAll")->isEnabled());

    // Picking the teacher and then clicking box 1 makes that teacher class 1's homeroom teacher.
    choose(*form, "CBsenseiList", QStringLiteral("1002,鈴木　花子"));
    clickTannin(*form, 1);
    click(*form, "BsaveAll");
    EXPECT_EQ(takeMessages(), QStringList({kRostersSaved}));
    // A class file starts with its homeroom line and then lists the pupils in list order; a class
    // with no teacher gets an empty first line, so a class with neither is just a line break.
    EXPECT_EQ(readBytes(kSeito + "101"),
              cp932Lines({QStringLiteral("1002,鈴木　花子"), QStringLiteral("10102,石井　結衣,20190002"),
                          QStringLiteral("10101,青木　蓮,20190001")}));
    EXPECT_EQ(readBytes(kSeito + "102"), "\r\n");
    EXPECT_EQ(readBytes(kSeito + "103"), cp932Lines({"", QStringLiteral("10301,上田　陽翔,20190010")}));
    EXPECT_EQ(readBytes(kSeito + "105"), "\r\n");
    EXPECT_EQ(readBytes(kSeito + "106"), "<missing>"); // above the class count
    EXPECT_EQ(readBytes(kSeito + "107"), "<missing>");
    // The ID file is sorted by pupil ID and ends each line with the class code, and it includes
    // the class-7 pupil, whose class file is not written.
    EXPECT_EQ(readBytes(kSeito + "ID_1"),
              cp932Lines({QStringLiteral("20190001,青木　蓮,10101"), QStringLiteral("20190002,石井　結衣,10102"),
                          QStringLiteral("20190010,上田　陽翔,10301"), QStringLiteral("20190020,江藤　凛,10701")}));
    // Six files: classes 1 to 5 and the ID file.
    EXPECT_EQ(plat::listFiles("\\TavorData\\SEITO\\2019").size(), 6);

    // Choosing the grade again loads what was saved (class 7 is not kept).
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    // classes is indexed by class number, so index 1 is class 1.
    EXPECT_EQ(form->workspace().classes[1].size(), 2);
    EXPECT_TRUE(form->workspace().classes[7].isEmpty());
    EXPECT_EQ(form->workspace().ids.lines().size(), 4);
}

namespace {
// The bytes of every file of the school year, by name.
std::map<QString, QByteArray> schoolYearFiles(const QString& folder)
{
    // Maps each file name in the folder to its bytes so two runs can be compared whole with one
    // equality.
    std::map<QString, QByteArray> files;
    for (const QString& name : plat::listFiles(folder))
        files[name] = plat::readFile(folder + u'\\' + name);
    return files;
}
} // namespace

TEST_F(RostermkFormTest, CsvWithoutIdsInUtf8WithMarkGivesTheBytesOfTheCodePageOne)
{
    // Without IDs a line is grade, class, seat and name; the grade-2 line is dropped, and class 21
    // appears in the ID file only.
    const QStringList lines = {QStringLiteral("1,2,1,髙橋　①"), QStringLiteral("1,1,2,石井　結衣"),
                               QStringLiteral("2,1,1,二年　生徒"), QStringLiteral("1,1,1,青木　蓮"),
                               QStringLiteral("1,21,1,範囲　外")};
    // The UTF-8 copy starts with the byte order mark and ends each line with CRLF.
    QByteArray utf8 = "\xEF\xBB\xBF";
    for (const QString& line : lines)
        utf8 += line.toUtf8() + "\r\n";
    writeBytes("D:\\import\\cp932.csv", cp932Lines(lines));
    writeBytes("D:\\import\\utf8.csv", utf8);

    std::map<QString, QByteArray> saved[2];
    const char* files[2] = {"D:\\import\\cp932.csv", "D:\\import\\utf8.csv"};
    for (int i = 0; i < 2; ++i) {
        QDir(host("\\TavorData\\SEITO\\2019")).removeRecursively();
        auto form = start();
        choose(*form, "CBgrade", QStringLiteral("1学年"));
        // false picks RBidnasi, so the IDs are made by the program.
        importPupils(*form, files[i], false);
        click(*form, "BsaveAll");
        EXPECT_EQ(takeMessages(), QStringList({kRostersSaved}));
        saved[i] = schoolYearFiles("\\TavorData\\SEITO\\2019");
    }
    // Both encodings must give byte-identical output.
    EXPECT_EQ(saved[0], saved[1]);
    // IDs are numbered in file order over the kept lines, from 20190001: 髙橋 first, 石井 second, 青木
    // third and the class-21 pupil fourth, with the class code 12101.
    EXPECT_EQ(saved[0][QStringLiteral("SEITO_101")],
              cp932Lines({"", QStringLiteral("10102,石井　結衣,20190002"), QStringLiteral("10101,青木　蓮,20190003")}));
    EXPECT_EQ(saved[0][QStringLiteral("SEITO_102")], cp932Lines({"", QStringLiteral("10201,髙橋　①,20190001")}));
    EXPECT_EQ(saved[0][QStringLiteral("SEITO_ID_1")],
              cp932Lines({QStringLiteral("20190001,髙橋　①,10201"), QStringLiteral("20190002,石井　結衣,10102"),
                          QStringLiteral("20190003,青木　蓮,10101"), QStringLiteral("20190004,範囲　外,12101")}));
    // Still six files, because class 21 adds none.
    EXPECT_EQ(saved[0].size(), 6u);
}

TEST_F(RostermkFormTest, ChoosingAGradeReplacesTheWorkspace)
{
    writeBytes(kSeito + "ID_1", cp932Lines({QStringLiteral("20190001,青木,10101")}));
    writeBytes(kSeito + "101", cp932Lines({QStringLiteral("1001,佐藤"), QStringLiteral("10101,青木,20190001")}));
    // The grade-1 homeroom list gives class 1 teacher 1001 and class 2 an empty entry.
    writeBytes(QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_1"), cp932Lines({QStringLiteral("1,1001,佐藤"), "2,"}));
    writeBytes("D:\\import\\pupils.csv", cp932Lines({QStringLiteral("20190002,1,2,1,石井")}));
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    EXPECT_EQ(tannin(*form, 1), QStringLiteral("1001,佐藤"));
    // An empty entry leaves box 2 empty rather than showing the placeholder.
    EXPECT_EQ(tannin(*form, 2), "");
    EXPECT_EQ(items(get<QListWidget>(*form, "LBclass01")), QStringList({QStringLiteral("10101,青木,20190001")}));
    importPupils(*form, "D:\\import\\pupils.csv");
    // The imported pupil is added to the one already loaded, so there are two ID lines.
    EXPECT_EQ(form->workspace().ids.lines().size(), 2);

    // The same grade again discards the import.
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    EXPECT_EQ(form->workspace().ids.lines(), QStringList({QStringLiteral("20190001,青木,10101")}));
    EXPECT_EQ(get<QListWidget>(*form, "LBclass02")->count(), 0);

    // A grade without files empties everything.
    choose(*form, "CBgrade", QStringLiteral("2学年"));
    EXPECT_TRUE(form->workspace().ids.lines().isEmpty());
    EXPECT_EQ(get<QListWidget>(*form, "LBclass01")->count(), 0);
    EXPECT_EQ(tannin(*form, 1), "");
    // Grade 2 in school year 2019 gives 2019 - 2 + 1 = 2018.
    EXPECT_EQ(text(*form, "LnyuugakuNendo"), QStringLiteral("2018年度入学生"));
}

TEST_F(RostermkFormTest, HomeroomTeachersPairedInEitherOrder)
{
    // Twelve classes, so that boxes on the second page are in use.
    writeBytes(kSchoolPath, cp932Lines(schoolLines(3, 12)));
    writeBytes(kSenseiPath, cp932Lines({QStringLiteral("1001,佐藤　一郎"), QStringLiteral("1002,鈴木　花子"),
                                        QStringLiteral("1003,高橋　健")}));
    auto form = start();
    // A teacher picked before any grade waits in the label.
    choose(*form, "CBsenseiList", QStringLiteral("1003,高橋　健"));
    EXPECT_EQ(text(*form, "LselectedTan"), QStringLiteral("1003,高橋　健"));
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    EXPECT_FALSE(button(*form, "BmakeTanList")->isEnabled());
    clickTannin(*form, 5);
    EXPECT_EQ(tannin(*form, 5), QStringLiteral("1003,高橋　健"));
    EXPECT_EQ(text(*form, "LselectedTan"), "");
    // A waitingClass of 0 means no box is waiting for a teacher.
    EXPECT_EQ(form->waitingClass(), 0);
    // The first assignment enables the homeroom list save.
    EXPECT_TRUE(button(*form, "BmakeTanList")->isEnabled());

    // Box first: the box empties and waits for the teacher.
    clickTannin(*form, 3);
    EXPECT_EQ(form->waitingClass(), 3);
    choose(*form, "CBsenseiList", QStringLiteral("1001,佐藤　一郎"));
    EXPECT_EQ(tannin(*form, 3), QStringLiteral("1001,佐藤　一郎"));
    EXPECT_EQ(text(*form, "LselectedTan"), "");
    EXPECT_EQ(form->waitingClass(), 0);

    // Teacher first, on the second page.
    click(*form, "Lright");
    // Lright shifts Pbase left to show the second page, and Lleft moves it back.
    EXPECT_EQ(get(*form, "Pbase")->x(), -660);
    choose(*form, "CBsenseiList", QStringLiteral("1002,鈴木　花子"));
    clickTannin(*form, 12);
    EXPECT_EQ(tannin(*form, 12), QStringLiteral("1002,鈴木　花子"));
    choose(*form, "CBsenseiList", QStringLiteral("1001,佐藤　一郎"));
    clickTannin(*form, 13); // above the class count: not written
    click(*form, "Lleft");
    EXPECT_EQ(get(*form, "Pbase")->x(), 360);

    // A filled box clicked with no teacher waiting empties; a second box
    // clicked while one waits leaves the first empty.
    clickTannin(*form, 5);
    clickTannin(*form, 6);
    EXPECT_EQ(tannin(*form, 5), "");
    EXPECT_EQ(form->waitingClass(), 6);
    // Box 6, which is waiting, takes this teacher.
    choose(*form, "CBsenseiList", QStringLiteral("1003,高橋　健"));
    // Typed text is written as it stands.
    auto* box7 = get<QLineEdit>(*form, "Etan07");
    // Everything is selected first so the typed text replaces what the box holds.
    box7->selectAll();
    QTest::keyClicks(box7, "1009,X");

    click(*form, "BmakeTanList");
    EXPECT_EQ(takeMessages(), QStringList({kTanListSaved}));
    // One line per class up to the class count, the class number followed by the box text; an
    // empty box gives a bare comma.
    EXPECT_EQ(readBytes(QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_1")),
              cp932Lines({"1,", "2,", QStringLiteral("3,1001,佐藤　一郎"), "4,", "5,", QStringLiteral("6,1003,高橋　健"),
                          "7,1009,X", "8,", "9,", "10,", "11,", QStringLiteral("12,1002,鈴木　花子")}));
    EXPECT_EQ(tannin(*form, 1), ""); // the placeholders are gone

    // The class files take the teachers as their homeroom line.
    writeBytes("D:\\import\\pupils.csv", cp932Lines({QStringLiteral("20190001,1,3,1,青木")}));
    importPupils(*form, "D:\\import\\pupils.csv");
    click(*form, "BsaveAll");
    EXPECT_EQ(takeMessages(), QStringList({kRostersSaved}));
    // Class 3's file takes box 3's teacher as its first line, class 12 gets a file holding only
    // its teacher line, and nothing is written for class 13.
    EXPECT_EQ(readBytes(kSeito + "103"), cp932Lines({QStringLiteral("1001,佐藤　一郎"), QStringLiteral("10301,青木,20190001")}));
    EXPECT_EQ(readBytes(kSeito + "112"), cp932Lines({QStringLiteral("1002,鈴木　花子")}));
    EXPECT_EQ(readBytes(kSeito + "113"), "<missing>");
}

TEST_F(RostermkFormTest, PlaceholdersBeforeTheFirstHomeroomListAreWrittenEmpty)
{
    writeBytes(kSenseiPath, cp932Lines({QStringLiteral("1001,佐藤　一郎")}));
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    // No homeroom list yet: the boxes are empty after the choice.
    EXPECT_EQ(tannin(*form, 2), "");
    // Called directly; boxes still showing the placeholder are each written as an entry with no
    // teacher.
    form->BmakeTanListClick();
    EXPECT_EQ(takeMessages(), QStringList({kTanListSaved}));
    EXPECT_EQ(readBytes(QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_1")),
              cp932Lines({"1,", "2,", "3,", "4,", "5,", "6,", "7,", "8,", "9,", "10,"}));
}

TEST_F(RostermkFormTest, FailedWritesShowTheErrorAndNoSuccess)
{
    auto form = start();
    choose(*form, "CBgrade", QStringLiteral("1学年"));
    // The folders are removed after the grade is chosen, so each save below meets a missing folder
    // and reports that it cannot create it.
    QDir(host("\\TavorData\\SEITO")).removeRecursively();
    QDir(host("\\TavorData\\SENSEI")).removeRecursively();
    form->BsaveAllClick();
    click(*form, "Bsave01"); // the class's own save
    click(*form, "Bedit02");
    form->BsaveClick();      // the grid save: the class stays open in the grid
    const QString noFolder = QStringLiteral("フォルダ \\TavorData\\SEITO\\2019 を作成できません。");
    EXPECT_EQ(takeMessages(), QStringList({noFolder, noFolder, noFolder}));
    EXPECT_EQ(text(*form, "LgridCL"), "2");
    form->BmakeTanListClick();
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("ファイル \\TavorData\\SENSEI\\2019_担任一覧_1 を作成できません。")}));
    // The failed homeroom save leaves no folder behind.
    EXPECT_FALSE(plat::folderExists("\\TavorData\\SENSEI"));

    // With the whole data tree gone, the teacher save fails on its own folder.
    QDir(host("\\TavorData")).removeRecursively();
    form->BsaveSenseiClick();
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("フォルダ \\TavorData\\SENSEI を作成できません。")}));
}

TEST_F(RostermkFormTest, PanelsFitTheWindow)
{
    auto form = start();
    trigger(*form, "N5");
    trigger(*form, "N6");
    // Every panel the actions show must lie inside both the window and its parent, so no part of
    // it is clipped.
    for (const char* name : {"PsenseiMeibo", "PseitoMeibo", "Pkari", "PclassID"}) {
        QWidget* panel = get(*form, name);
        // mapTo gives the panel's corner in window coordinates, so nested panels are checked
        // against the window itself.
        const QRect inWindow(panel->mapTo(form.get(), QPoint(0, 0)), panel->size());
        EXPECT_TRUE(form->rect().contains(inWindow)) << name;
        EXPECT_TRUE(panel->parentWidget()->rect().contains(panel->geometry())) << name;
    }
}

// On a school laptop's screen of 1280 x 720 the whole window is in view,
// placed as the program places it: the bulk save and every other button
// without scrolling.
TEST_F(RostermkFormTest, TheWholeWindowFitsA1280By720Screen)
{
    auto form = std::make_unique<TMainForm>();
    plat::placeOnScreen(form.get());
    form->show();
    const QRect screen = form->screen()->availableGeometry();
    // The offscreen screen must be exactly 1280 by 720 for the fit check to mean anything.
    ASSERT_EQ(screen, QRect(0, 0, 1280, 720));
    EXPECT_TRUE(screen.contains(form->frameGeometry())) << form->frameGeometry().width();
    // No scroll wrapper named ScreenFitScroll may exist, so the fit has to come from the layout
    // itself.
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("ScreenFitScroll")), nullptr);
    QLabel* note = nullptr;
    // The note label has no object name, so it is found by the start of its text.
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("※個別に保存する場合は")))
            note = label;
    }
    ASSERT_TRUE(note);
    std::vector<QWidget*> shown = {note};
    for (const char* name : {"BsaveAll", "BBclose", "BsaveSensei", "BmakeTanList", "CBsenseiList", "Lright", "Bedit05",
                             "Bsave05", "Bsave10", "LBclass05", "Etan10"})
        shown.push_back(get(*form, name));
    for (QWidget* widget : shown) {
        // Each widget's rectangle in global coordinates must lie inside the available screen area.
        const QRect onScreen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        EXPECT_TRUE(screen.contains(onScreen)) << widget->objectName().toStdString() << " at " << onScreen.right();
        // Nothing of it cut off by the window or the panels around it.
        EXPECT_EQ(widget->visibleRegion().boundingRect(), widget->rect()) << widget->objectName().toStdString();
    }
}
