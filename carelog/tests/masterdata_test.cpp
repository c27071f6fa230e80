/*
 * Checks the master data loaders and lookups against files written into a test data tree: the user
 * list and login check, the period table, typed clock times, homeroom teacher lists, and pupil
 * lookup by roster key or by pupil ID. The MasterDataTest fixture builds the tree before each
 * test. Each test then writes CP932 lines with writeBytes and cp932Lines before it calls the
 * loader under test. FindSeitoTest adds a grade 1 teacher list, two class rosters and a pupil ID
 * list on top of that. Tests declared with plain TEST use only in-memory data and need no tree.
 */
#include "common/datatree.h"
#include "carelog/roster.h"
#include "carelog/users.h"
#include "carelog/zigen.h"

#include "common/linefile.h"
#include "testsupport/printers.h"
#include "testsupport/tavortest.h"

using namespace carelog;

class MasterDataTest : public TavorTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first and the data tree is built after it. The tests below
        // expect the users and period files to be absent when they start.
        TavorTest::SetUp();
        makeDataTree();
    }
    // Passed to FindSeito in place of the real date. 6 June 2019 falls in school year 2019, so IDs
    // beginning 2019 are looked up in the 2019 grade 1 list.
    Today today2019 = MakeToday(QDate(2019, 6, 6));
};

TEST_F(MasterDataTest, MissingUsersFileGetsTheDefaultAccount)
{
    tavor::LineList users;
    // With no users file, loading returns 0 and writes the default account line with a CRLF
    // ending. The loaded line comes back without that ending, and the default account logs in with
    // its own name as the password.
    EXPECT_EQ(LoadHokenUsers(users), 0);
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), QByteArray("sickbaymgr,YRXEQQXPBK\r\n"));
    EXPECT_EQ(users.lines, QStringList{"sickbaymgr,YRXEQQXPBK"});
    EXPECT_EQ(CheckLogin(users.lines, "sickbaymgr", "sickbaymgr").result, 1);

    // An existing file is read as it is.
    writeBytes(tavor::kHokenUserPath, cp932Lines({"nurse,YRX", QStringLiteral("養護,x")}));
    EXPECT_EQ(LoadHokenUsers(users), 0);
    EXPECT_EQ(users.lines, QStringList({"nurse,YRX", QStringLiteral("養護,x")}));
}

TEST(Login, Outcomes)
{
    // Stored lines have the form name,scrambled password. "twice" appears on two lines with
    // different passwords, "three" has an extra field, and "empty" has an empty password.
    const QStringList users{DefaultUserLine(), "twice,d@", "twice,da", "three,d@,x", "empty,", "nurse,d@fa"};
    struct Case {
        const char* user;
        const char* password;
        int result;
        QString message;
    };
    // Result 1 is a login, -1 a wrong user name and -2 a wrong password. An empty user or an empty
    // password gives its code with no message. The table shows that names must match whole and
    // with the same case, so SICKBAYMGR and sick both fail. A name on two lines accepts the
    // password of either line, a line with three fields never matches, and a password of 65 units
    // is refused.
    const Case cases[] = {
        {"", "x", -1, ""},
        {"sickbaymgr", "", -2, ""},
        {"sickbaymgr", "sickbaymgr", 1, ""},
        {"sickbaymgr", "sickbaymgx", -2, QStringLiteral("パスワードが一致しません！")},
        {"SICKBAYMGR", "sickbaymgr", -1, QStringLiteral("ユーザー名が違います！")},
        {"sick", "sickbaymgr", -1, QStringLiteral("ユーザー名が違います！")},
        {"nobody", "sickbaymgr", -1, QStringLiteral("ユーザー名が違います！")},
        {"twice", "00", 1, ""}, // d@ is "00" scrambled
        {"twice", "02", 1, ""}, // da is "02"
        {"three", "00", -2, QStringLiteral("パスワードが一致しません！")},
        {"nurse", "0000", 1, ""},
        // A password the scrambler cannot take never logs in, not even
        // against a stored empty password.
        {"empty", "pass word", -2, QStringLiteral("パスワードが一致しません！")},
        {"empty", "ｐａｓｓ", -2, QStringLiteral("パスワードが一致しません！")},
        {"nurse", "00000000000000000000000000000000000000000000000000000000000000000", -2,
         QStringLiteral("パスワードが一致しません！")},
    };
    for (const Case& c : cases) {
        // fromUtf8 is needed because the table's char literals hold the full-width cases as UTF-8
        // bytes.
        const LoginCheck check = CheckLogin(users, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        EXPECT_EQ(check.result, c.result) << c.user << " / " << c.password;
        EXPECT_EQ(check.message, c.message) << c.user << " / " << c.password;
    }
}

TEST(Zigen, BoundsAndPeriodsAtTheBounds)
{
    ZigenTable z;
    // Each line has the form name,start,end in minutes. bounds takes each line's start and then
    // the last line's end: 530, 590, 640, and 0 after that, so the first line's end, 580, is not a
    // bound. starts and ends hold the same minutes as clock text, 530 as 08:50 and 640 as 10:40.
    // names is padded with empty strings.
    ApplyZigenLines({QStringLiteral("1時間目,530,580"), QStringLiteral("2時間目,590,640")}, z);
    EXPECT_EQ(z.bounds[0], 530);
    EXPECT_EQ(z.bounds[1], 590);
    EXPECT_EQ(z.bounds[2], 640);
    EXPECT_EQ(z.bounds[3], 0);
    EXPECT_EQ(z.names.mid(0, 3), QStringList({QStringLiteral("1時間目"), QStringLiteral("2時間目"), ""}));
    EXPECT_EQ(z.starts.at(0), "08:50");
    EXPECT_EQ(z.ends.at(1), "10:40");
    struct Case {
        int minutes, clockIndex, typedIndex;
        QString name;
    };
    // PeriodIndex gives k when bounds[k-1] <= minutes < bounds[k], so 585, in the gap after the
    // first period ends at 580, still counts as period 1. Before the first bound it gives 0. At or
    // after the last bound it gives its third argument, 0 or 50. PeriodName maps 0 and 50 to 時間外
    // and any other k to names[k-1].
    const Case cases[] = {
        {529, 0, 0, QStringLiteral("時間外")},  {530, 1, 1, QStringLiteral("1時間目")},
        {585, 1, 1, QStringLiteral("1時間目")}, {589, 1, 1, QStringLiteral("1時間目")},
        {590, 2, 2, QStringLiteral("2時間目")}, {639, 2, 2, QStringLiteral("2時間目")},
        {640, 0, 50, QStringLiteral("時間外")}, {1439, 0, 50, QStringLiteral("時間外")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeriodIndex(z, c.minutes, 0), c.clockIndex) << c.minutes;
        EXPECT_EQ(PeriodIndex(z, c.minutes, 50), c.typedIndex) << c.minutes;
        EXPECT_EQ(PeriodName(z, PeriodIndex(z, c.minutes, 50)), c.name) << c.minutes;
    }
    // Index -1 and index 46 lie out of range and are named 時間外, while index 45 names an empty slot
    // and gives an empty string.
    EXPECT_EQ(PeriodName(z, -1), QStringLiteral("時間外"));
    EXPECT_EQ(PeriodName(z, 46), QStringLiteral("時間外"));
    EXPECT_EQ(PeriodName(z, 45), "");

    // A line with only a name keeps its slot at the previous end; a later
    // load empties the names but keeps the time columns.
    ApplyZigenLines({QStringLiteral("朝,480,520"), QStringLiteral("休み")}, z);
    EXPECT_EQ(z.bounds[1], 520);
    EXPECT_EQ(z.names.at(1), QStringLiteral("休み"));
    EXPECT_EQ(z.ends.at(1), "10:40");
}

TEST(Zigen, LongFilesStayInsideTheTable)
{
    QStringList lines;
    // Sixty lines, where line k runs from k*10 to k*10+10 minutes.
    for (int k = 0; k < 60; ++k)
        lines << QStringLiteral("p%1,%2,%3").arg(k).arg(k * 10).arg(k * 10 + 10);
    ZigenTable z;
    ApplyZigenLines(lines, z);
    // bounds still takes each line's start up to index 49 (490, from line p49). names stops at
    // kZigenGridRows entries, so index 30 gives an empty name although the file had a line p29.
    EXPECT_EQ(z.bounds[48], 480);
    EXPECT_EQ(z.bounds[49], 490);
    EXPECT_EQ(z.names.size(), kZigenGridRows);
    EXPECT_EQ(z.names.at(23), "p23");
    EXPECT_EQ(PeriodName(z, 30), "");
}

TEST_F(MasterDataTest, ZigenFileMissingOrPresent)
{
    ZigenTable z;
    // A value set before the load shows that a missing file clears the table as well as making the
    // load return -1. With the table empty, 600 minutes is named 時間外.
    z.bounds[0] = 100;
    EXPECT_EQ(LoadZigenTable(z), -1);
    EXPECT_EQ(z.bounds[0], 0);
    EXPECT_EQ(PeriodName(z, PeriodIndex(z, 600, 0)), QStringLiteral("時間外"));
    writeBytes(tavor::kZigenPath, cp932Lines({QStringLiteral("1時間目,530,580")}));
    // Once the file exists, the load returns 0 and 560 falls in 530..580, which is period 1.
    EXPECT_EQ(LoadZigenTable(z), 0);
    EXPECT_EQ(PeriodName(z, PeriodIndex(z, 560, 0)), QStringLiteral("1時間目"));
}

TEST(TypedTime, Table)
{
    struct Case {
        const char* typed;
        const char* shown;
        int minutes;
    };
    // Any of . ; , / and : splits hours from minutes. Minutes are not range checked, so 9:75
    // counts 9*60+75 = 615, and hours past 24 stay (1500). 123:45 shows 23:45 but counts 123*60+45
    // = 7425. 12.30:45 keeps only 12 and 45, giving 765. A minute field is cut to two characters,
    // so 10:405 gives 640. Non-digits count as 0, and the shown text pads each part to two digits.
    const Case cases[] = {
        {"9.5", "09:05", 545},   {"9:75", "09:75", 615},  {"25:00", "25:00", 1500},
        {"123:45", "23:45", 7425}, {":30", "00:30", 30},   {"12.30:45", "12:45", 765},
        {"8;15", "08:15", 495},  {"8,15", "08:15", 495},  {"8/15", "08:15", 495},
        {"ab:cd", "00:00", 0},   {"10:40", "10:40", 640}, {"10:405", "10:40", 640},
    };
    for (const Case& c : cases) {
        const auto t = ParseTypedTime(QString::fromUtf8(c.typed));
        ASSERT_TRUE(t.has_value()) << c.typed;
        EXPECT_EQ(t->text, c.shown) << c.typed;
        EXPECT_EQ(t->minutes, c.minutes) << c.typed;
    }
    // Text with no separator, or empty text, gives no value.
    EXPECT_FALSE(ParseTypedTime("1230").has_value());
    EXPECT_FALSE(ParseTypedTime("").has_value());
}

TEST_F(MasterDataTest, HomeroomComboAndFindTannin)
{
    // Teacher list lines have the form class,teacher ID,name. The line "2," has no teacher, and
    // the line whose name holds a half-width space gives no combo item.
    writeBytes(tavor::TanninListPath("2019", 1),
               cp932Lines({QStringLiteral("1,1005,佐藤　一郎"), "2,", QStringLiteral("12,1012,鈴木　花子"),
                           QStringLiteral("3,1003,名前 空白")}));
    writeBytes(tavor::TanninListPath("2019", 2), cp932Lines({QStringLiteral("11,1001,高橋　健二郎"),
                                                        QStringLiteral("4,1004,とても長い名前の先生ですよね本当に")}));
    QStringList items;
    EXPECT_EQ(LoadTanninCombo("2019", 2, items), 0);
    // LoadTanninCombo reads the lists of grades 1 up to the given grade. Each item is ID,name,
    // then the grade digit followed by the two-digit class: class 12 of grade 1 gives 112 and
    // class 4 of grade 2 gives 204. The long name is kept whole here.
    EXPECT_EQ(items, QStringList({QStringLiteral("1005,佐藤　一郎,101"), QStringLiteral("1012,鈴木　花子,112"),
                                  QStringLiteral("1001,高橋　健二郎,211"),
                                  QStringLiteral("1004,とても長い名前の先生ですよね本当に,204")}));
    EXPECT_EQ(LoadTanninCombo("2019", 1, items), 0);
    EXPECT_EQ(items.size(), 2);
    // Grade 0 returns -1 and leaves items empty. A year that has no lists also returns -1.
    EXPECT_EQ(LoadTanninCombo("2019", 0, items), -1);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(LoadTanninCombo("2020", 3, items), -1);

    // FindTannin matches the class without its leading zero, so 01 finds the line "1," and it
    // returns ID,name. It returns empty for a line with no teacher, an absent class, a grade with
    // no file, or a grade holding path characters. The name is cut to its first 15 characters.
    EXPECT_EQ(FindTannin("2019", "1", "01"), QStringLiteral("1005,佐藤　一郎"));
    EXPECT_EQ(FindTannin("2019", "1", "2"), "");
    EXPECT_EQ(FindTannin("2019", "1", "05"), "");
    EXPECT_EQ(FindTannin("2019", "2", "1"), ""); // "11,1001..." does not begin with "1,"
    EXPECT_EQ(FindTannin("2019", "2", "04"), QStringLiteral("1004,とても長い名前の先生ですよね本"));
    EXPECT_EQ(FindTannin("2019", "3", "1"), "");
    EXPECT_EQ(FindTannin("2019", "..\\1", "1"), "");
}

class FindSeitoTest : public MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // A roster's first line is the homeroom teacher, and the lines after it have the form
        // roster key,name,pupil ID. Class 2's roster starts with an empty line. The pupil ID list
        // holds pupil ID,name,roster key for two of the pupils.
        writeBytes(tavor::TanninListPath("2019", 1), cp932Lines({QStringLiteral("1,1005,佐藤　一郎")}));
        writeBytes(tavor::ClassRosterPath("2019", 1, 1),
                   cp932Lines({QStringLiteral("1005,佐藤　一郎"), QStringLiteral("10101,青木　一,20190001"),
                               QStringLiteral("10106,名前 空白,20190006"),
                               QStringLiteral("10105,山田　太郎,20190005")}));
        writeBytes(tavor::ClassRosterPath("2019", 1, 2), cp932Lines({"", QStringLiteral("10201,石井　誠,20190009")}));
        writeBytes(tavor::PupilIdListPath("2019", 1),
                   cp932Lines({QStringLiteral("20190001,青木　一,10101"), QStringLiteral("20190005,山田　太郎,10105")}));
    }
};

TEST_F(FindSeitoTest, ByRosterKey)
{
    // The five-digit key splits into grade 1, class 01 and seat 05. The name and pupil ID come
    // from the roster line, and the teacher comes from the roster's first line.
    SeitoLookup r = FindSeito("10105", PupilKey::RosterKey, today2019);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.name, QStringLiteral("山田　太郎"));
    EXPECT_EQ(r.eid, "20190005");
    EXPECT_EQ(r.gcn, "10105");
    EXPECT_EQ(r.grade, "1");
    EXPECT_EQ(r.cls, "01");
    EXPECT_EQ(r.seat, "05");
    EXPECT_EQ(r.tannin, QStringLiteral("1005,佐藤　一郎"));

    // No pupil line: the name is unknown, the typed key stays, the homeroom
    // teacher is the roster's first line.
    for (const char* key : {"10107", "10106"}) {
        // 10107 has no roster line, and the line for 10106, whose name holds a half-width space,
        // counts as no line.
        r = FindSeito(QString::fromLatin1(key), PupilKey::RosterKey, today2019);
        EXPECT_EQ(r.result, 0) << key;
        EXPECT_EQ(r.name, QStringLiteral("氏名不明")) << key;
        EXPECT_FALSE(r.eid.has_value()) << key;
        EXPECT_EQ(r.gcn, QString::fromLatin1(key)) << key;
        EXPECT_EQ(r.tannin, QStringLiteral("1005,佐藤　一郎")) << key;
    }
    // Class 2's roster starts with an empty line, so no teacher is found.
    EXPECT_EQ(FindSeito("10201", PupilKey::RosterKey, today2019).tannin, "");

    // Missing roster: grade, class and seat are shown, and nothing of an
    // earlier pupil stays: the name is unknown, the homeroom teacher empty.
    r = FindSeito("10305", PupilKey::RosterKey, today2019);
    // There is no roster for class 3, so the result is -1 and the roster key is empty, but the
    // class is still split from the key.
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.gcn, "");
    EXPECT_EQ(r.cls, "03");
    EXPECT_EQ(r.name, QStringLiteral("氏名不明"));
    EXPECT_EQ(r.tannin, "");
    EXPECT_FALSE(r.eid);
    // Only ASCII digits name a roster file; other keys set nothing.
    for (const QString& key : {QStringLiteral("１0105"), QStringLiteral("1.105"), QStringLiteral("101"),
                               QStringLiteral("abcde")}) {
        r = FindSeito(key, PupilKey::RosterKey, today2019);
        EXPECT_EQ(r.result, -1);
        EXPECT_FALSE(r.name || r.eid || r.tannin || r.grade || r.cls || r.seat || r.gcn);
    }
}

TEST_F(FindSeitoTest, ByPupilId)
{
    // By pupil ID, the roster key comes from the pupil ID list and is split as above. The teacher
    // comes from that class's roster, and eid is left unset.
    SeitoLookup r = FindSeito("20190005", PupilKey::PupilId, today2019);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.name, QStringLiteral("山田　太郎"));
    EXPECT_EQ(r.gcn, "10105");
    EXPECT_EQ(r.grade, "1");
    EXPECT_EQ(r.cls, "01");
    EXPECT_EQ(r.seat, "05");
    EXPECT_EQ(r.tannin, QStringLiteral("1005,佐藤　一郎"));
    EXPECT_FALSE(r.eid.has_value());

    // In school year 2020 the same pupil is in grade 2.
    writeBytes(tavor::PupilIdListPath("2020", 2), cp932Lines({QStringLiteral("20190005,山田　太郎,20203")}));
    // On 1 April 2020 an ID beginning 2019 is looked up in the 2020 grade 2 list. No roster is
    // written for 20203, so there is no teacher.
    r = FindSeito("20190005", PupilKey::PupilId, MakeToday(QDate(2020, 4, 1)));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.gcn, "20203");
    EXPECT_EQ(r.tannin, "");

    // Nothing found: nothing of an earlier lookup may stay with the visit.
    struct Case {
        const char* key;
        int result;
    };
    // 20190099 is absent from a list that exists and gives 0. An ID whose list is absent
    // (20050001, 20180001), or one that is not eight ASCII digits, gives -1.
    const Case notFound[] = {{"20190099", 0}, {"20050001", -1}, {"20180001", -1}, {"2019000a", -1}, {"2019001", -1}};
    for (const Case& c : notFound) {
        r = FindSeito(QString::fromLatin1(c.key), PupilKey::PupilId, today2019);
        EXPECT_EQ(r.result, c.result) << c.key;
        EXPECT_EQ(r.name, QStringLiteral("氏名不明")) << c.key;
        EXPECT_EQ(r.gcn, "") << c.key;
        EXPECT_EQ(r.grade, "") << c.key;
        EXPECT_EQ(r.cls, "") << c.key;
        EXPECT_EQ(r.seat, "") << c.key;
        EXPECT_EQ(r.tannin, "") << c.key;
    }
}

TEST_F(MasterDataTest, AHomeroomLineWhoseClassNumberDoesNotFitIsPassedOver)
{
    // Lines whose class number is too large for int, or sits at int's limits, give no item. The
    // valid line after them still does.
    writeBytes(tavor::TanninListPath("2019", 1),
               cp932Lines({QStringLiteral("99999999999999999999,1009,大山　次郎"), QStringLiteral("2147483647,1010,x"),
                           QStringLiteral("-2147483648,1011,y"), QStringLiteral("1,1005,佐藤　一郎")}));
    QStringList items;
    EXPECT_EQ(LoadTanninCombo("2019", 1, items), 0);
    EXPECT_EQ(items, QStringList{QStringLiteral("1005,佐藤　一郎,101")});
}
