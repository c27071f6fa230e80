/*
 * Drives the main form through start-up, login, the clock, the entry form and the menus. The
 * fixture records shown messages, sibling program starts and end requests, lets a test set the
 * clock and the launch arguments, and writes the master files. Each TMainForm constructed reads
 * those files and the first argument, decides standalone mode, writes the users file, and loads
 * settings, homeroom teachers, drafts and history before any login. Login enables the page control
 * and the work menus. The entry form turns a record into controls and back, and the menus open
 * dialogs or hand over to sibling programs.
 */
#include "common/launch.h"
#include "common/datatree.h"
#include "carelog/envdialog.h"
#include "carelog/kitirandialog.h"
#include "carelog/mainform.h"
#include "carelog/record.h"
#include "carelog/history.h"

#include "platform/cmdline.h"
#include "platform/app.h"
#include "platform/files.h"
#include "formfixture.h"
#include "testsupport/printers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace carelog;

namespace {

// Message texts compared with takeMessages(). The standalone variants announce starting a sibling
// program instead of asking the user to contact an administrator.
const QString kSettingsMissing =
    QStringLiteral("学校設定ファイルが見つかりません！\nTavorの管理者に連絡をお願いします");
const QString kSettingsMissingStandalone =
    QStringLiteral("学校設定ファイルが見つかりません。学校設定メニューを起動します。");
const QString kRosterMissing =
    QStringLiteral("生徒名簿データが作成されていない可能性があります！\nTavorの管理者に連絡をお願いします");
const QString kRosterMissingStandalone =
    QStringLiteral("生徒名簿データが作成されていない可能性があります！\nクラス名簿作成メニューを起動します。");
// Shown when a typed time has no separator or is empty.
const QString kTimeFormat = QStringLiteral("時刻の入力形式が不正です！（ｈｈ：ｍｍ）");

} // namespace

// ---------------------------------------------------------------- start-up

TEST_F(CarelogFormTest, LaunchedStartWithMasterData)
{
    writeMasterData();
    // One draft line in the Windows Japanese code page; it becomes the single entry of LBkakikake.
    writeBytes(tavor::kKakikakePath, cp932Lines({QStringLiteral("0003,2019年06月05日,1時間目,1年01組05席,山田,20190005,1001:佐藤,x")}));
    // One scrambled history line; the form must keep it unchanged in state().history.
    QStringList history{ScrambleText("0001,20190605,66,3,600,1,610,1,20190005,10105,a,b,c")};
    SaveHistory("2019", history);
    // With launch code 379 the form runs in the non-standalone mode.
    plat::setArguments({"379"});
    TMainForm form;
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_FALSE(plat::endRequested());
    EXPECT_FALSE(form.state().standalone);
    // N8 is shown only in standalone mode.
    EXPECT_FALSE(action(form, "N8")->isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tavor・保健室"));
    // The users file was created with the default account.
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), QByteArray("sickbaymgr,YRXEQQXPBK\r\n"));
    EXPECT_EQ(form.state().settings.gradeCount, 3);
    EXPECT_EQ(text(form, "Lzigenkousei"), QStringLiteral("６時限（4+2)"));
    EXPECT_EQ(text(form, "Lschool"), QStringLiteral("青葉台中学校"));
    auto* combo = child<QComboBox>(form, "CBtannin");
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("1001,佐藤　一郎,101"));
    EXPECT_EQ(form.state().history.lines(), history);
    EXPECT_EQ(child<QListWidget>(form, "LBkakikake")->count(), 1);
    // The calendar of 6 June 2019 in the header.
    EXPECT_EQ(text(form, "Ltnendo"), "2019");
    // Month and day appear without leading zeros, so 2019, 6 and 6 join to "201966".
    EXPECT_EQ(text(form, "Lnen") + text(form, "Lmon") + text(form, "Lday"), "201966");
    EXPECT_EQ(text(form, "Lweek"), QStringLiteral("木"));
    EXPECT_EQ(text(form, "Ltoday"), "20190606");
    EXPECT_EQ(tagOf(form, "Ltoday"), 67);
    // Reset form text puts no space between the date and the weekday; a loaded record's date has
    // one, as EntryFormCarriesARecordBothWays shows.
    EXPECT_EQ(text(form, "LrirekiDate"), QStringLiteral("2019/06/06(木)"));
    // The settings dialog's creation loaded the period table.
    EXPECT_EQ(form.state().zigen.bounds[1], 590);
    EXPECT_EQ(form.state().startFolder, QDir::currentPath());
    // Before login: the page control and the work menus are disabled, the clock runs.
    EXPECT_FALSE(child<QTabWidget>(form, "PCbase")->isEnabled());
    for (const char* name : {"N5", "N6", "N7", "N8"})
        EXPECT_FALSE(action(form, name)->isEnabled()) << name;
    for (const char* name : {"N1", "N2", "N3", "N4"})
        EXPECT_TRUE(action(form, name)->isEnabled()) << name;
    auto* timer = child<QTimer>(form, "Tsystimer");
    EXPECT_TRUE(timer->isActive());
    // The clock refreshes every 30000 ms, that is every 30 seconds.
    EXPECT_EQ(timer->interval(), 30000);
}

TEST_F(CarelogFormTest, LaunchCodeDecidesTheMode)
{
    writeMasterData();
    // 0379 and 379abc count like 379. No argument, a non-number, 380 and 764 all start standalone.
    const std::pair<QStringList, bool> cases[] = {
        {{"379"}, false}, {{"0379"}, false}, {{"379abc"}, false}, {{}, true},
        {{"abc"}, true},  {{"380"}, true},   {{"764"}, true}};
    for (const auto& [arguments, standalone] : cases) {
        plat::setArguments(arguments);
        TMainForm form;
        EXPECT_EQ(form.state().standalone, standalone) << arguments.value(0).toStdString();
        EXPECT_EQ(action(form, "N8")->isVisible(), standalone) << arguments.value(0).toStdString();
        // With complete master data, no launch code ends the program.
        EXPECT_FALSE(plat::endRequested());
    }
}

TEST_F(CarelogFormTest, LaunchedWithoutSchoolSettingsEnds)
{
    writeHomeroom();
    plat::setArguments({"379"});
    TMainForm form;
    // No grade is known, so the homeroom lists give no teacher either.
    EXPECT_EQ(takeMessages(), QStringList({kSettingsMissing, kRosterMissing}));
    EXPECT_TRUE(plat::endRequested());
    // The users file is written even when start-up goes on to end.
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), QByteArray("sickbaymgr,YRXEQQXPBK\r\n"));
    EXPECT_TRUE(takeStarts().empty());
}

TEST_F(CarelogFormTest, DamagedSchoolSettingsAreNamed)
{
    writeHomeroom();
    // Bytes that cannot be read as settings.
    writeBytes(tavor::kSchoolSettingsPath, "\x81\xFFgarbage");
    plat::setArguments({"379"});
    TMainForm form;
    // A damaged file gets only this message, naming its path, and no roster message follows.
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("学校設定ファイル \\TavorData\\ENV\\tvsys_school.txt が壊れています。学校設定で設定し直して下さい。")});
    EXPECT_TRUE(plat::endRequested());
}

TEST_F(CarelogFormTest, LaunchedWithoutHomeroomTeachersEnds)
{
    writeSchool();
    // A class line with no teacher counts as missing roster data.
    writeHomeroom("1,");
    plat::setArguments({"379"});
    TMainForm form;
    EXPECT_EQ(takeMessages(), QStringList{kRosterMissing});
    EXPECT_TRUE(plat::endRequested());
    EXPECT_TRUE(plat::fileExists(tavor::kHokenUserPath));
}

TEST_F(CarelogFormTest, StandaloneStartsCampuscfgAndGoesOn)
{
    writeHomeroom();
    // The sibling stands in for the settings program by writing the school settings, so start-up
    // reads them again and carries on.
    allowSiblings([this](const plat::SiblingStart&) {
        writeSchool();
        return true;
    });
    TMainForm form;
    EXPECT_EQ(takeMessages(), QStringList{kSettingsMissingStandalone});
    const auto starts = takeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].exeName, "campuscfg.exe");
    EXPECT_EQ(starts[0].arguments, QStringList{"592"});
    // Start-up waits for the sibling to finish before it reads the files again.
    EXPECT_TRUE(starts[0].wait);
    EXPECT_FALSE(plat::endRequested());
    EXPECT_EQ(form.state().settings.gradeCount, 3);
    EXPECT_EQ(child<QComboBox>(form, "CBtannin")->count(), 1);
    // After the sibling returns the form is not left minimised.
    EXPECT_FALSE(form.isMinimized());
}

TEST_F(CarelogFormTest, StandaloneSiblingsThatWriteNothingEndTheStart)
{
    // Both siblings start in turn and write nothing, so start-up ends after the second.
    allowSiblings([](const plat::SiblingStart&) { return true; });
    TMainForm form;
    EXPECT_EQ(takeMessages(), QStringList({kSettingsMissingStandalone, kRosterMissingStandalone}));
    const auto starts = takeStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].exeName, "campuscfg.exe");
    EXPECT_EQ(starts[1].exeName, "rostermk.exe");
    // The roster sibling gets its own launch code, 764.
    EXPECT_EQ(starts[1].arguments, QStringList{"764"});
    EXPECT_TRUE(starts[1].wait);
    EXPECT_TRUE(plat::endRequested());
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), QByteArray("sickbaymgr,YRXEQQXPBK\r\n"));
}

TEST_F(CarelogFormTest, StandaloneStartsRostermkForClassesWithoutTeacher)
{
    writeSchool();
    writeHomeroom("1,");
    allowSiblings([this](const plat::SiblingStart& start) {
        EXPECT_EQ(start.exeName, "rostermk.exe");
        writeHomeroom();
        return true;
    });
    TMainForm form;
    EXPECT_EQ(takeMessages(), QStringList{kRosterMissingStandalone});
    // The settings are there, so only the roster sibling starts.
    EXPECT_EQ(takeStarts().size(), 1u);
    EXPECT_FALSE(plat::endRequested());
    EXPECT_TRUE(action(form, "N8")->isVisible());
    // Standalone shows N8 at once but enables it only after login.
    EXPECT_FALSE(action(form, "N8")->isEnabled());
    login(form);
    EXPECT_TRUE(action(form, "N8")->isEnabled());
}

TEST_F(CarelogFormTest, StartUpThatCannotCreateTheUsersFileEnds)
{
    writeMasterData();
    // Removing the folder of the users file makes its creation fail.
    ASSERT_TRUE(QDir(host("\\TavorData\\HOKENSITU\\env")).removeRecursively());
    plat::setArguments({"379"});
    TMainForm form;
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    // The one message names the users file, and start-up ends.
    EXPECT_TRUE(messages[0].contains("tvhoken_user.txt"));
    EXPECT_TRUE(plat::endRequested());
}

// ---------------------------------------------------------------- login

TEST_F(CarelogFormTest, LoginOutcomes)
{
    writeMasterData();
    plat::setArguments({"379"});
    TMainForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    auto* user = child<QLineEdit>(form, "Eusername");
    auto* password = child<QLineEdit>(form, "Epassword");
    // The password edit shows its text as typed, not masked.
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);

    // Empty user name: nothing happens.
    QTest::keyClick(user, Qt::Key_Return);
    EXPECT_TRUE(takeMessages().isEmpty());
    // A user name without password: the focus moves on, no message.
    typeInto(form, "Eusername", "sickbaymgr");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(password->hasFocus());

    // Wrong user names and wrong passwords each give one message and leave the page control
    // disabled.
    login(form, "nurse", "sickbaymgr");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("ユーザー名が違います！")});
    login(form, "sickbaymgr", "wrong");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("パスワードが一致しません！")});
    // A password with a space in it does not match either.
    login(form, "sickbaymgr", "pass word");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("パスワードが一致しません！")});
    EXPECT_FALSE(child<QTabWidget>(form, "PCbase")->isEnabled());
    // The typed texts stay after a failed attempt.
    EXPECT_EQ(user->text(), "sickbaymgr");

    // login() with its default user and password succeeds without a message.
    login(form);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(child<QTabWidget>(form, "PCbase")->isEnabled());
    EXPECT_FALSE(child<QFrame>(form, "Pninsyou")->isVisible());
    for (const char* name : {"N5", "N6", "N7"})
        EXPECT_TRUE(action(form, name)->isEnabled()) << name;
    // Logging in does not show N8 in the non-standalone mode.
    EXPECT_FALSE(action(form, "N8")->isVisible());
    EXPECT_EQ(text(form, "Ltantousya"), "sickbaymgr");
    // After login the focus goes to the pupil ID edit.
    EXPECT_TRUE(child<QLineEdit>(form, "Eid")->hasFocus());
}

TEST_F(CarelogFormTest, StopWorkLinkEndsTheProgram)
{
    writeMasterData();
    TMainForm form;
    form.show();
    // The label works as a link: a click ends the program even before login.
    QTest::mouseClick(child<QLabel>(form, "LcanLogin"), Qt::LeftButton);
    EXPECT_TRUE(plat::endRequested());
}

// ---------------------------------------------------------------- clock and times

TEST_F(CarelogFormTest, ClockShowsTimeAndPeriod)
{
    writeMasterData();
    setNow(2019, 6, 6, 9, 45);
    TMainForm form;
    login(form);
    // Called directly, so the test need not wait 30 seconds for the timer.
    form.SetNowAndPeriod();
    EXPECT_EQ(text(form, "Lzi"), "09");
    EXPECT_EQ(text(form, "Lhun"), "45");
    EXPECT_EQ(text(form, "Lgen"), QStringLiteral("1時間目"));
    EXPECT_EQ(tagOf(form, "Lgen"), 1);
    EXPECT_EQ(editText(form, "Einroom"), "09:45");
    // The edit's tag holds minutes since midnight: 9 × 60 + 45 = 585.
    EXPECT_EQ(tagOf(form, "Einroom"), 585);
    EXPECT_EQ(editText(form, "Eoutroom"), "09:45");
    EXPECT_EQ(text(form, "Loutgen"), QStringLiteral("1時間目"));

    // With an entry open only the time out follows the clock.
    form.mode().entry = true;
    setNow(2019, 6, 6, 10, 40);
    // A timer tick at 10:40, outside every period, moves only the time out: tag 10 × 60 + 40 =
    // 640.
    form.TsystimerTimer();
    EXPECT_EQ(text(form, "Lgen"), QStringLiteral("時間外"));
    EXPECT_EQ(tagOf(form, "Lgen"), 0);
    EXPECT_EQ(editText(form, "Einroom"), "09:45");
    EXPECT_EQ(text(form, "Lingen"), QStringLiteral("1時間目"));
    EXPECT_EQ(editText(form, "Eoutroom"), "10:40");
    EXPECT_EQ(tagOf(form, "Eoutroom"), 640);

    // "現在時刻" of the time in takes the clock for both.
    QTest::mouseClick(child<QPushButton>(form, "Binroom"), Qt::LeftButton);
    EXPECT_EQ(editText(form, "Einroom"), "10:40");
    EXPECT_EQ(tagOf(form, "Einroom"), 640);
    EXPECT_EQ(text(form, "Lingen"), QStringLiteral("時間外"));
}

TEST_F(CarelogFormTest, TypedTimes)
{
    writeMasterData();
    TMainForm form;
    login(form);
    struct Case {
        const char* edit;
        const char* typed;
        const char* shown;
        int minutes;
        const char* period;
        int index;
    };
    // ':', '.' and ';' all separate hours from minutes, and a one-digit hour gets its zero. 8:50
    // gives 8 × 60 + 50 = 530, the first minute in 1時間目, while 529 is out of hours. 590 begins
    // 2時間目, matching bounds[1].
    const Case cases[] = {
        {"Einroom", "8:49", "08:49", 529, "時間外", 0},  {"Einroom", "8.50", "08:50", 530, "1時間目", 1},
        {"Eoutroom", "9:45", "09:45", 585, "1時間目", 1}, {"Eoutroom", "9;50", "09:50", 590, "2時間目", 2},
        {"Einroom", "10:40", "10:40", 640, "時間外", 50},
    };
    for (const Case& c : cases) {
        typeInto(form, c.edit, QString::fromUtf8(c.typed));
        // Each time edit has its own period label.
        const char* period = QByteArray(c.edit) == "Einroom" ? "Lingen" : "Loutgen";
        EXPECT_EQ(editText(form, c.edit), c.shown) << c.typed;
        EXPECT_EQ(tagOf(form, c.edit), c.minutes) << c.typed;
        EXPECT_EQ(text(form, period), QString::fromUtf8(c.period)) << c.typed;
        EXPECT_EQ(tagOf(form, period), c.index) << c.typed;
    }
    EXPECT_TRUE(takeMessages().isEmpty());

    // Without a separator: the message, and the value stays.
    typeInto(form, "Einroom", "1230");
    EXPECT_EQ(takeMessages(), QStringList{kTimeFormat});
    EXPECT_EQ(editText(form, "Einroom"), "1230");
    // The tag keeps 640 from the last time that was read.
    EXPECT_EQ(tagOf(form, "Einroom"), 640);

    // "ﾘｾｯﾄ" empties the edit and its period; Enter then gives the message.
    QTest::mouseClick(child<QPushButton>(form, "Bclout"), Qt::LeftButton);
    EXPECT_EQ(editText(form, "Eoutroom"), "");
    EXPECT_EQ(tagOf(form, "Eoutroom"), 0);
    EXPECT_EQ(text(form, "Loutgen"), "");
    EXPECT_EQ(tagOf(form, "Loutgen"), 0);
    // Enter on the now empty edit checks it and gives the format message.
    QTest::keyClick(child<QLineEdit>(form, "Eoutroom"), Qt::Key_Return);
    EXPECT_EQ(takeMessages(), QStringList{kTimeFormat});
}

// ---------------------------------------------------------------- entry form

TEST_F(CarelogFormTest, FirstShowResetsTheEntryForm)
{
    writeMasterData();
    // Eleven record files take numbers 1 to 11, so the next free number is 0012; their content
    // does not matter.
    for (int n = 1; n <= 11; ++n)
        writeBytes(tavor::RecordPath("2019", n), "x");
    TMainForm form;
    // Nothing is reset before the first show.
    EXPECT_EQ(text(form, "Lpage"), "");
    form.show();
    EXPECT_EQ(text(form, "Lpage"), "0012");
    EXPECT_EQ(child<QPlainTextEdit>(form, "Msyoken")->toPlainText(), QStringLiteral("特記事項なし"));
    EXPECT_EQ(text(form, "Lrirekicount"), "0");
    EXPECT_EQ(editText(form, "Einroom"), "10:00");
    auto* pages = child<QTabWidget>(form, "PCbase");
    // Before login only the ID, clock, date and record panels are enabled within the page control.
    for (const char* off : {"Psyoken", "Psyoti", "BBok", "BBcan", "Bkakikake"})
        EXPECT_FALSE(child<QWidget>(form, off)->isEnabledTo(pages)) << off;
    for (const char* on : {"Pid", "Pcal", "Pdate", "Pkiroku"})
        EXPECT_TRUE(child<QWidget>(form, on)->isEnabledTo(pages)) << on;
    // Showing it again (after a minimise) does not reset it.
    child<QLineEdit>(form, "Eid")->setText("10105");
    form.hide();
    form.show();
    EXPECT_EQ(editText(form, "Eid"), "10105");
}

TEST_F(CarelogFormTest, EntryFormCarriesARecordBothWays)
{
    writeMasterData();
    TMainForm form;
    form.show();
    login(form);
    // A record of another staff member opened into the form...
    VisitEntry stored;
    // memoDate, memoWeek and memoDay fill the history date label, shown as "2019/06/05 (水)".
    stored.memoDate = "20190605";
    stored.memoWeek = 3;
    stored.memoDay = 66;
    stored.eid = "20190005";
    stored.gcn = "10105";
    stored.name = QStringLiteral("山田　太郎");
    stored.tannin = QStringLiteral("1001,佐藤　一郎");
    stored.tantousya = "othernurse";
    stored.inTime = "09:00";
    stored.inPeriodIndex = 1;
    stored.outTime = "09:55";
    stored.outPeriodIndex = 2;
    stored.taion = "37.2";
    stored.naika[12] = true;
    stored.geka[2] = true;
    stored.place = 6;
    stored.sonota[0] = true;
    stored.syoti[1] = true;
    stored.zikoDay = "2019/06/04";
    stored.zikoZikoku = "08:30";
    stored.memo = QStringLiteral("発熱\n\n早退");
    stored.secu = true;
    stored.secuPin = "1234";
    const QString text = JoinRecordLines(HokenRecordLines(stored, 7, true));
    // The split lines are loaded into the form, staff name included.
    form.RecordToForm(SplitRecordLines(text));
    EXPECT_EQ(this->text(form, "Lpage"), "0007");
    EXPECT_EQ(this->text(form, "Ltantousya"), "othernurse");
    EXPECT_EQ(this->text(form, "LrirekiDate"), QStringLiteral("2019/06/05 (水)"));
    // The teacher stored with a comma is selected in the combo as its colon form.
    EXPECT_EQ(child<QComboBox>(form, "CBtannin")->currentText(), QStringLiteral("1001:佐藤　一郎"));
    EXPECT_EQ(this->text(form, "Lingen"), QStringLiteral("1時間目"));
    EXPECT_EQ(this->text(form, "Loutgen"), QStringLiteral("2時間目"));
    // Flags map to controls one up: naika[12] to CB13, geka[2] to CBg03, place 6 to RB06,
    // sonota[0] to CBh01, syoti[1] to CBs02.
    EXPECT_TRUE(child<QCheckBox>(form, "CB13")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(form, "CBg03")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, "RB06")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(form, "CBh01")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(form, "CBs02")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(form, "CBsecu")->isChecked());
    EXPECT_EQ(editText(form, "MEsecu"), "1234");
    EXPECT_EQ(editText(form, "EzikoDay"), "2019/06/04");
    EXPECT_EQ(child<QPlainTextEdit>(form, "Msyoken")->toPlainText(), QStringLiteral("発熱\n\n早退"));

    // ...is built again from the controls into the same record, under the
    // record's own staff.
    stored.tannin = QStringLiteral("1001:佐藤　一郎");
    // BuildHokenRecord returns scrambled text, so it is unscrambled before comparing.
    EXPECT_EQ(UnscrambleText(form.BuildHokenRecord(7, true)), JoinRecordLines(HokenRecordLines(stored, 7, true)));

    // Resetting the form puts the logged-in user back.
    form.ResetEntryForm();
    EXPECT_EQ(this->text(form, "Ltantousya"), "sickbaymgr");
    EXPECT_FALSE(child<QRadioButton>(form, "RB06")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(form, "CBsecu")->isChecked());
    EXPECT_EQ(this->text(form, "LrirekiDate"), QStringLiteral("2019/06/06(木)"));
    // Reset leaves the teacher combo with no selection and empty text.
    EXPECT_EQ(child<QComboBox>(form, "CBtannin")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(form, "CBtannin")->currentText(), "");
}

TEST_F(CarelogFormTest, PupilLookupFillsTheForm)
{
    writeMasterData();
    // The class roster's first line is the teacher; pupils follow.
    writeBytes(tavor::ClassRosterPath("2019", 1, 1),
               cp932Lines({QStringLiteral("1001,佐藤　一郎"), QStringLiteral("10105,山田　太郎,20190005")}));
    writeBytes(tavor::PupilIdListPath("2019", 1), cp932Lines({QStringLiteral("20190005,山田　太郎,10105")}));
    TMainForm form;
    // Found by roster key, the pupil's grade, class and number labels join back into that key, and
    // the teacher comes from the roster's first line.
    EXPECT_EQ(form.FindSeito("10105", PupilKey::RosterKey), 0);
    EXPECT_EQ(editText(form, "Eid"), "20190005");
    EXPECT_EQ(text(form, "Lname"), QStringLiteral("山田　太郎"));
    EXPECT_EQ(text(form, "Lgr") + text(form, "Lcl") + text(form, "Lcn"), "10105");
    EXPECT_EQ(child<QComboBox>(form, "CBtannin")->currentText(), QStringLiteral("1001,佐藤　一郎"));
    // A pupil ID that finds nobody leaves nothing of the earlier pupil.
    EXPECT_EQ(form.FindSeito("20190099", PupilKey::PupilId), 0);
    // An unknown ID shows 氏名不明 and empties every other pupil field.
    EXPECT_EQ(text(form, "Lname"), QStringLiteral("氏名不明"));
    EXPECT_EQ(text(form, "Lgcn"), "");
    EXPECT_EQ(text(form, "Lgr") + text(form, "Lcl") + text(form, "Lcn"), "");
    EXPECT_EQ(child<QComboBox>(form, "CBtannin")->currentText(), "");
}

TEST_F(CarelogFormTest, RecordNumbersRunOutWithAMessage)
{
    writeMasterData();
    QDir().mkpath(host(tavor::RecordFolder("2019")));
    const QString folder = host(tavor::RecordFolder("2019"));
    // Only the file names count, so empty files are enough to use every number from 1 to 9999.
    for (int n = 1; n <= 9999; ++n)
        QFile(folder + "/2019_" + tavor::RecordNumberText(n)).open(QIODevice::WriteOnly);
    TMainForm form;
    form.ResetEntryForm();
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("書類番号が上限（9999）に達しました！")));
    // With no free number the record number stays empty.
    EXPECT_EQ(text(form, "Lpage"), "");
}

// ---------------------------------------------------------------- menus

TEST_F(CarelogFormTest, VersionMessage)
{
    writeMasterData();
    TMainForm form;
    action(form, "N4")->trigger();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Bld.006 2019/06/24 \nMedora carelog.exe")});
}

TEST_F(CarelogFormTest, ManagementMenuReplacesCarelog)
{
    writeMasterData();
    TMainForm form;
    login(form);
    bool started = false;
    // allowSiblings returns `started`, so the test chooses whether each sibling start succeeds.
    allowSiblings([&started](const plat::SiblingStart&) { return started; });

    // A sibling that cannot be started: carelog goes on running.
    action(form, "N9")->trigger();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("このメニューを終了して、学校設定メニューを起動します。")});
    EXPECT_FALSE(plat::endRequested());
    auto starts = takeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].exeName, "campuscfg.exe");
    EXPECT_EQ(starts[0].arguments, QStringList{"592"});
    // A menu start does not wait for the sibling, unlike the start-up starts.
    EXPECT_FALSE(starts[0].wait);

    // Once the start succeeds, the menu ends the program.
    started = true;
    action(form, "N10")->trigger();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("このメニューを終了して、クラス名簿作成メニューを起動します。")});
    starts = takeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].exeName, "rostermk.exe");
    EXPECT_EQ(starts[0].arguments, QStringList{"764"});
    EXPECT_TRUE(plat::endRequested());
}

TEST_F(CarelogFormTest, DialogsResetTheEntryFormWhenTheyClose)
{
    writeMasterData();
    TMainForm form;
    form.show();
    login(form);
    for (const char* menu : {"N5", "N6"}) {
        child<QPlainTextEdit>(form, "Msyoken")->setPlainText("x");
        // N5 opens the settings dialog and N6 opens the list dialog.
        QDialog* dialog = QByteArray(menu) == "N5" ? static_cast<QDialog*>(form.envDialog())
                                                   : static_cast<QDialog*>(form.kitiranDialog());
        // Queued so the dialog is rejected once its modal loop runs, letting trigger() return.
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        action(form, menu)->trigger();
        // The memo was set to "x" beforehand, so its default text proves the form was reset when
        // the dialog closed.
        EXPECT_EQ(child<QPlainTextEdit>(form, "Msyoken")->toPlainText(), QStringLiteral("特記事項なし")) << menu;
    }
}

TEST_F(CarelogFormTest, DraftPanelShowsAndHides)
{
    writeMasterData();
    writeBytes(tavor::kKakikakePath, cp932Lines({"a,b,c,d,e", "f,g,h,i,j"}));
    TMainForm form;
    form.show();
    login(form);
    auto* panel = child<QFrame>(form, "Pkakikake");
    EXPECT_FALSE(panel->isVisible());
    // N7 toggles the panel, and the close label hides it as well.
    action(form, "N7")->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(child<QListWidget>(form, "LBkakikake")->item(1)->text(), "f,g,h,i,j");
    action(form, "N7")->trigger();
    EXPECT_FALSE(panel->isVisible());
    action(form, "N7")->trigger();
    QTest::mouseClick(child<QLabel>(form, "LclosePkakikake"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(CarelogFormTest, TheFormIsPaintedOnceAtStart)
{
    writeMasterData();
    // The window is laid out before its first paint: its panels and
    // controls are not painted again when the start-up is done.
    class Paints : public QObject {
    public:
        // Paint events counted by object name.
        QMap<QString, int> count;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++count[watched->objectName()];
            // Returning false lets every paint go through.
            return false;
        }
    };
    TMainForm form;
    Paints paints;
    const char* names[] = {"Pcal", "Pid", "Pdate", "Psyoken", "Psyoti", "Pkiroku", "Lpage", "BBok", "BBclose"};
    for (const char* name : names)
        child<QWidget>(form, name)->installEventFilter(&paints);
    showStarted(form);
    // Several rounds give queued layout and paint events time to run.
    for (int round = 0; round < 4; ++round)
        QApplication::processEvents();
    for (const char* name : names)
        EXPECT_EQ(paints.count.value(QLatin1String(name)), 1) << name;
}

TEST_F(CarelogFormTest, EntryFormControlsExist)
{
    writeMasterData();
    TMainForm form;
    const char* names[] = {
        "Pid", "Eid", "Lgr", "Lcl", "Lcn", "Lname", "CBtannin", "Lgcn", "Pdate", "Einroom", "Lingen",
        "Eoutroom", "Loutgen", "Binroom", "Boutroom", "Bclin", "Bclout", "Psyoken", "Etaion", "Bcltaion",
        "EzikoDay", "EzikoZikoku", "Bhday", "Bhzikoku", "Bcldate", "Bclzikoku", "BresetBasyo", "CBh01", "CBh02",
        "Msyoken", "BresetSyoken", "Psyoti", "Ptouroku", "BBok", "Bkakikake", "BBcan", "Pkiroku", "Lpage",
        "Lrirekicount", "SPsecu", "Psecu", "CBsecu", "MEsecu", "PinputErr", "LerrCount", "LBerrInputLog",
        "Bsaikakunin", "Bkakutei", "Btyuusi", "LmemoID", "LmemoDATE", "LmemoWEEK", "Ltantousya", "Pcal",
        "Lzi", "Lhun", "Lgen", "IMGtimer", "Prireki", "LdousaMode", "LrirekiDate", "StatusBar1", "BBclose"};
    for (const char* name : names)
        EXPECT_NE(form.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // Numbered controls use two-digit names, CB01 to CB13.
    for (int i = 1; i <= 13; ++i)
        EXPECT_NE(form.findChild<QCheckBox*>(QStringLiteral("CB%1").arg(i, 2, 10, QLatin1Char('0'))), nullptr) << i;
    for (int i = 1; i <= 8; ++i)
        EXPECT_NE(form.findChild<QCheckBox*>(QStringLiteral("CBs%1").arg(i, 2, 10, QLatin1Char('0'))), nullptr) << i;
    for (int i = 1; i <= 6; ++i)
        EXPECT_NE(form.findChild<QRadioButton*>(QStringLiteral("RB%1").arg(i, 2, 10, QLatin1Char('0'))), nullptr) << i;
    // The PIN edit masks its text, unlike the login password.
    EXPECT_EQ(child<QLineEdit>(form, "MEsecu")->echoMode(), QLineEdit::Password);
    // Numbers, times and the login are typed with the input method off.
    for (const char* name : {"Eusername", "Epassword", "Eid", "Einroom", "Eoutroom", "Etaion", "EzikoDay",
                             "EzikoZikoku", "MEsecu"})
        EXPECT_FALSE(takesInputMethod(form.findChild<QWidget*>(QLatin1String(name)))) << name;
}
