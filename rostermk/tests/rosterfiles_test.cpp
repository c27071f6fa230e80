/*
 * Exercises the roster file layer on a data tree under \TavorData, starting with where each year's
 * homeroom lists, class rosters and pupil ID lists live. It covers how the save and load pairs for
 * class files, homeroom lists and ID lists move a RosterWorkspace to and from cp932 or UTF-8 files
 * with CRLF lines. It also covers how StoreRosterLine checks one edited line before it is stored.
 * The fixture builds the folders first and works on year 2019 with five classes. Tests that remove
 * a folder show that writes then throw instead of creating SENSEI or SEITO.
 */
#include "common/datatree.h"
#include "rostermk/rosterfiles.h"

#include "platform/files.h"
#include "testsupport/tavortest.h"

#include <QDir>

using namespace rostermk;

namespace {
// Homeroom entries are a staff number, a comma and a name; the full-width blank belongs to the
// name.
const QString kSato = QStringLiteral("1001,佐藤　一郎");
const QString kSuzuki = QStringLiteral("1002,鈴木　花子");
} // namespace

class RosterFilesTest : public TavorTest {
protected:
    // The base SetUp runs first, then makeDataTree builds the folders that the save tests write
    // into.
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
    }
    // The year text 2019 and a class count of 5 bound which class files are read and written.
    RosterScope scope{QStringLiteral("2019"), 5};
    RosterWorkspace ws;
};

TEST_F(RosterFilesTest, FileNames)
{
    // Paths start at the data root with backslashes, and the homeroom list is named by year and
    // grade.
    EXPECT_EQ(tavor::TanninListPath(scope.yearText, 1), QStringLiteral("\\TavorData\\SENSEI\\2019_担任一覧_1"));
    // Class roster names join the grade and a two-digit class: grade 1, class 5 gives 105, and
    // grade 10, class 1 gives 1001.
    EXPECT_EQ(tavor::ClassRosterPath(scope.yearText, 1, 5), "\\TavorData\\SEITO\\2019\\SEITO_105");
    EXPECT_EQ(tavor::ClassRosterPath(scope.yearText, 1, 12), "\\TavorData\\SEITO\\2019\\SEITO_112");
    EXPECT_EQ(tavor::ClassRosterPath(scope.yearText, 10, 1), "\\TavorData\\SEITO\\2019\\SEITO_1001");
    EXPECT_EQ(tavor::PupilIdListPath(scope.yearText, 3), "\\TavorData\\SEITO\\2019\\SEITO_ID_3");
}

TEST_F(RosterFilesTest, ClassFilesUpToTheClassCountWithTheirHomeroomLine)
{
    ws.grade = 1;
    // Emptying every homeroom entry replaces the placeholder the workspace starts with, so a class
    // without a teacher gets an empty first line.
    ws.tannin.fill(QString());
    ws.tannin[1] = kSato;
    ws.tannin[6] = kSuzuki; // above the class count: not written
    ws.classes[1] = QStringList{QStringLiteral("10101,青木　蓮,20190001"), QStringLiteral("10102,石井　結衣,20190002")};
    ws.classes[3] = QStringList{QStringLiteral("10301,上田　陽翔,20190009")};
    ws.classes[6] = QStringList{QStringLiteral("10601,江藤　凛,20190030")};
    // A stale class 6 file shows that saving touches only classes 1 to the class count.
    writeBytes("\\TavorData\\SEITO\\2019\\SEITO_106", "old\r\n");

    // Each file holds the homeroom line followed by the class's pupils, in cp932 with CRLF
    // endings.
    EXPECT_EQ(SaveClassFiles(ws, scope, 1), 0);
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_101"),
              cp932Lines({kSato, QStringLiteral("10101,青木　蓮,20190001"), QStringLiteral("10102,石井　結衣,20190002")}));
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_102"), "\r\n"); // no teacher, no pupil
    // Class 3 has no teacher, so an empty line comes before its pupil.
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_103"),
              cp932Lines({"", QStringLiteral("10301,上田　陽翔,20190009")}));
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_105"), "\r\n");
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_106"), "old\r\n"); // neither written nor removed
    // Five written files plus the untouched class 6 file.
    EXPECT_EQ(plat::listFiles("\\TavorData\\SEITO\\2019").size(), 6);

    // Raising the count to 15 writes classes 6 to 15 and overwrites class 6 with its teacher and
    // pupil.
    scope.classCount = 15;
    EXPECT_EQ(SaveClassFiles(ws, scope, 1), 0);
    EXPECT_EQ(plat::listFiles("\\TavorData\\SEITO\\2019").size(), 15);
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_106"),
              cp932Lines({kSuzuki, QStringLiteral("10601,江藤　凛,20190030")}));
}

TEST_F(RosterFilesTest, ClassRosterLoadTakesLineZeroAsTheHomeroomLine)
{
    // A teacher name with an ASCII blank splits into three fields: still the
    // homeroom line, never a pupil, so that a load and a save give the same bytes.
    const QByteArray file = cp932Lines({QStringLiteral("1003,高橋 健"), QStringLiteral("10101,青木　蓮,20190001"),
                                        QStringLiteral("10102,石井"), QStringLiteral("10103,上田,20190003,x"), "",
                                        QStringLiteral("10104,江藤　凛,20190004")});
    // After the first line, a line is a pupil only with at least three comma fields: the two-field
    // line and the empty line are dropped, and the four-field line is kept whole.
    writeBytes("\\TavorData\\SEITO\\2019\\SEITO_101", file);
    // A class 6 file exists, but it lies above the class count of 5.
    writeBytes("\\TavorData\\SEITO\\2019\\SEITO_106", cp932Lines({"", QStringLiteral("10601,江藤,20190030")}));
    EXPECT_EQ(LoadClassFiles(ws, scope, 1), 0);
    EXPECT_EQ(ws.classes[1], QStringList({QStringLiteral("10101,青木　蓮,20190001"), QStringLiteral("10103,上田,20190003,x"),
                                          QStringLiteral("10104,江藤　凛,20190004")}));
    EXPECT_TRUE(ws.classes[6].isEmpty()); // above the class count

    EXPECT_EQ(LoadTanList(ws, scope, 1), -1); // no homeroom list: boxes empty
    // Going through save, load and save again with this homeroom entry must give back the teacher
    // line and only the pupils the load kept.
    ws.tannin[1] = QStringLiteral("1003,高橋 健");
    SaveClassFiles(ws, scope, 1);
    LoadClassFiles(ws, scope, 1);
    SaveClassFiles(ws, scope, 1);
    EXPECT_EQ(readBytes("\\TavorData\\SEITO\\2019\\SEITO_101"),
              cp932Lines({QStringLiteral("1003,高橋 健"), QStringLiteral("10101,青木　蓮,20190001"),
                          QStringLiteral("10103,上田,20190003,x"), QStringLiteral("10104,江藤　凛,20190004")}));
}

TEST_F(RosterFilesTest, LinesAreReadAtTheirCommasOnly)
{
    // A name written with an ASCII blank stays one field; a line without
    // three fields between its commas is no pupil.
    writeBytes("\\TavorData\\SEITO\\2019\\SEITO_101",
               cp932Lines({"", QStringLiteral("10101,山田 太郎,20190001"), QStringLiteral("10102 石井 20190002"),
                           QStringLiteral("10103,上田 一郎")}));
    // Homeroom list lines are class number, staff number and name; the second line has only two
    // fields, so class 2 stays empty.
    writeBytes(tavor::TanninListPath(scope.yearText, 1),
               cp932Lines({QStringLiteral("1,1003,高橋 健"), QStringLiteral("2,1004 田中 一郎")}));
    LoadClassFiles(ws, scope, 1);
    EXPECT_EQ(ws.classes[1], QStringList({QStringLiteral("10101,山田 太郎,20190001")}));
    LoadTanList(ws, scope, 1);
    EXPECT_EQ(ws.tannin[1], QStringLiteral("1003,高橋 健"));
    EXPECT_EQ(ws.tannin[2], "");
    // RosterLineFields splits at commas only, and quotes stay in the field text.
    EXPECT_EQ(RosterLineFields(QStringLiteral("10101,\"山田 太郎\",20190001")),
              QStringList({"10101", QStringLiteral("\"山田 太郎\""), "20190001"}));
}

TEST_F(RosterFilesTest, ClassCountFromAFileNeverReachesPastTwentyClasses)
{
    // A count of 99 is capped: files exist for classes 1 to 21, but class 20 is the last one read.
    scope.classCount = 99;
    for (int k = 1; k <= 21; ++k)
        writeBytes(tavor::ClassRosterPath(scope.yearText, 1, k), cp932Lines({"", QStringLiteral("1%1,名前,1").arg(k)}));
    LoadClassFiles(ws, scope, 1);
    EXPECT_EQ(ws.classes[20].size(), 1);
    SaveClassFiles(ws, scope, 1);
    // The class 21 file still holds the bytes it was given.
    EXPECT_EQ(readBytes(tavor::ClassRosterPath(scope.yearText, 1, 21)), cp932Lines({"", QStringLiteral("121,名前,1")}));
    // The homeroom list is capped the same way, at twenty lines for a count of 99.
    EXPECT_EQ(HomeroomListLines(ws, 99).size(), 20);
}

TEST_F(RosterFilesTest, HomeroomListLoad)
{
    // Covers an empty entry, an extra field, classes 0 and 21 outside 1 to 20, a zero-padded class
    // number and a class named twice.
    writeBytes(tavor::TanninListPath(scope.yearText, 2),
               cp932Lines({QStringLiteral("1,1001,佐藤　一郎"), "2,", QStringLiteral("3,1003,高橋,x"),
                           QStringLiteral("0,1004,田中"), QStringLiteral("21,1005,伊藤"), QStringLiteral("05,1006,渡辺"),
                           QStringLiteral("1,1007,山本"), QStringLiteral("20,1008,中村")}));
    EXPECT_EQ(LoadTanList(ws, scope, 2), 0);
    EXPECT_EQ(ws.tannin[1], QStringLiteral("1007,山本")); // the later line wins
    EXPECT_EQ(ws.tannin[2], "");
    // Fields past the staff number and the name are dropped.
    EXPECT_EQ(ws.tannin[3], QStringLiteral("1003,高橋"));
    // "05" is read as class 5.
    EXPECT_EQ(ws.tannin[5], QStringLiteral("1006,渡辺"));
    EXPECT_EQ(ws.tannin[20], QStringLiteral("1008,中村"));
    EXPECT_EQ(ws.tannin[0], ""); // class 0 ignored
    // Classes that no line names stay empty.
    for (int k : {4, 6, 10, 19})
        EXPECT_EQ(ws.tannin[k], "") << k;
}

TEST_F(RosterFilesTest, HomeroomListLinesFollowTheClassCount)
{
    // An untouched workspace starts every homeroom entry as kTanninPlaceholder.
    EXPECT_EQ(ws.tannin[7], kTanninPlaceholder);
    ws.grade = 1;
    ws.tannin[1] = kSato;
    ws.tannin[2] = QStringLiteral("担任を選んで下さい。");
    ws.tannin[3] = QStringLiteral("xx担任をyy");
    ws.tannin[4] = QStringLiteral("手入力の先生");
    ws.tannin[12] = kSuzuki;
    // Both the full prompt and other text around 担任を are emptied, as is the untouched placeholder
    // of class 20, while a hand-typed name stays.
    ClearTanninPlaceholders(ws);
    EXPECT_EQ(ws.tannin[2], "");
    EXPECT_EQ(ws.tannin[3], "");
    EXPECT_EQ(ws.tannin[20], "");

    // Each line is the class number, a comma and the entry, so an empty entry gives "k,"; with a
    // class count of 5 the list still has ten lines, and at 12 and 15 it follows the count.
    EXPECT_TRUE(WriteHomeroomList(ws, scope));
    EXPECT_EQ(readBytes(tavor::TanninListPath(scope.yearText, 1)),
              cp932Lines({QStringLiteral("1,1001,佐藤　一郎"), "2,", "3,", QStringLiteral("4,手入力の先生"), "5,", "6,",
                          "7,", "8,", "9,", "10,"}));
    scope.classCount = 12;
    EXPECT_TRUE(WriteHomeroomList(ws, scope));
    EXPECT_EQ(readBytes(tavor::TanninListPath(scope.yearText, 1)),
              cp932Lines({QStringLiteral("1,1001,佐藤　一郎"), "2,", "3,", QStringLiteral("4,手入力の先生"), "5,", "6,",
                          "7,", "8,", "9,", "10,", "11,", QStringLiteral("12,1002,鈴木　花子")}));
    scope.classCount = 15;
    EXPECT_TRUE(WriteHomeroomList(ws, scope));
    EXPECT_TRUE(readBytes(tavor::TanninListPath(scope.yearText, 1)).endsWith("\r\n14,\r\n15,\r\n"));
}

TEST_F(RosterFilesTest, HomeroomListWithoutSenseiFolderFails)
{
    // With SENSEI removed, the write throws PlatformError and does not create the folder again.
    QDir(host("\\TavorData\\SENSEI")).removeRecursively();
    ws.grade = 1;
    EXPECT_THROW(WriteHomeroomList(ws, scope), plat::PlatformError);
    EXPECT_FALSE(plat::folderExists("\\TavorData\\SENSEI"));
}

TEST_F(RosterFilesTest, IdListLoadsSortedAndSavesInItsOrder)
{
    // The file is written out of order and with an empty line.
    writeBytes(tavor::PupilIdListPath(scope.yearText, 1),
               cp932Lines({QStringLiteral("20190003,上田,10103"), QStringLiteral("20190001,青木,10101"), "",
                           QStringLiteral("20190002,石井,10102")}));
    // The load returns the number of lines read (4 here) and sorts them, so the empty line comes
    // first.
    EXPECT_EQ(LoadSeitoIdList(ws, scope, 1), 4);
    EXPECT_EQ(ws.ids.lines(), QStringList({"", QStringLiteral("20190001,青木,10101"), QStringLiteral("20190002,石井,10102"),
                                           QStringLiteral("20190003,上田,10103")}));
    ws.ids.add(QStringLiteral("20190002,石井,10102")); // duplicates stay, side by side
    // An added line takes its sorted place, so this earlier ID goes right after the empty line.
    ws.ids.add(QStringLiteral("20180009,江藤,10201"));
    // Removing the year folder does not stop the save: the file is written again as long as SEITO
    // exists.
    QDir(host("\\TavorData\\SEITO\\2019")).removeRecursively();
    EXPECT_EQ(SaveSeitoIdList(ws, scope, 1), 0);
    EXPECT_EQ(readBytes(tavor::PupilIdListPath(scope.yearText, 1)),
              cp932Lines({"", QStringLiteral("20180009,江藤,10201"), QStringLiteral("20190001,青木,10101"),
                          QStringLiteral("20190002,石井,10102"), QStringLiteral("20190002,石井,10102"),
                          QStringLiteral("20190003,上田,10103")}));

    // Another grade without a list: the ID list is emptied; saving writes no line at all.
    EXPECT_EQ(LoadSeitoIdList(ws, scope, 2), -1);
    // Loading a grade without a list returns -1 and leaves no ID lines.
    EXPECT_TRUE(ws.ids.lines().isEmpty());
    SaveSeitoIdList(ws, scope, 2);
    // An empty ID list saves as an empty file.
    EXPECT_EQ(readBytes(tavor::PupilIdListPath(scope.yearText, 2)), "");
}

TEST_F(RosterFilesTest, IdListKeepsTheEncodingOfItsLastLoad)
{
    // A UTF-8 file with a byte order mark makes the next save write the ID list the same way.
    writeBytes(tavor::PupilIdListPath(scope.yearText, 1), "\xEF\xBB\xBF" + QStringLiteral("20190001,青木,10101\r\n").toUtf8());
    LoadSeitoIdList(ws, scope, 1);
    // A character outside cp932 survives the save, because the list stays UTF-8.
    ws.ids.add(QStringLiteral("20190002,𠮷田,10102"));
    SaveSeitoIdList(ws, scope, 1);
    EXPECT_EQ(readBytes(tavor::PupilIdListPath(scope.yearText, 1)),
              "\xEF\xBB\xBF" + QStringLiteral("20190001,青木,10101\r\n20190002,𠮷田,10102\r\n").toUtf8());

    // Class files are always in the code page: a character it cannot hold is '?'.
    ws.classes[1] = QStringList{QStringLiteral("10102,𠮷田　太郎,20190002"), QStringLiteral("10103,①髙橋,20190003")};
    // An empty homeroom entry gives the empty first line.
    ws.tannin[1] = "";
    // 𠮷 lies outside cp932 and comes out as a single '?', while ① and 髙 are kept.
    SaveClassFile(ws, scope, 1, 1);
    EXPECT_EQ(readBytes(tavor::ClassRosterPath(scope.yearText, 1, 1)),
              "\r\n10102,?" + cp932(QStringLiteral("田　太郎")) + ",20190002\r\n" +
                  cp932(QStringLiteral("10103,①髙橋,20190003")) + "\r\n");
}

TEST_F(RosterFilesTest, WritesFailWithoutTheSeitoFolder)
{
    // Without SEITO, both the ID list and the class files throw rather than create the folder.
    QDir(host("\\TavorData\\SEITO")).removeRecursively();
    EXPECT_THROW(SaveSeitoIdList(ws, scope, 1), plat::PlatformError);
    EXPECT_THROW(SaveClassFiles(ws, scope, 1), plat::PlatformError);
    EXPECT_FALSE(plat::folderExists("\\TavorData\\SEITO"));
}

TEST(RosterLines, StoredFieldByFieldWithTheNameAsAName)
{
    // This row label begins every refusal and field label in the expected messages.
    const QString row = QStringLiteral("3組の2行目");
    // Each case gives an input line, its kind, the text that is stored and the refusal; a refused
    // line stores an empty text.
    struct Case {
        QString line;
        RosterLineKind kind;
        QString stored;
        QString refusal;
    };
    const QString notATannin =
        QStringLiteral("3組の2行目は、職員番号（半角数字）、半角のカンマ、氏名の順に入力して下さい（例：1005,高橋　健）。");
    const QString tooManyClass =
        QStringLiteral("3組の2行目に項目が多すぎます（3項目まで）。氏名などにカンマ（,）は使用できません。");
    // Class and homeroom lines turn an ASCII blank in the name into a full-width one, and ID lines
    // trim blanks around the name; an empty ID or homeroom line and empty class fields are
    // accepted.
    const Case cases[] = {
        {QStringLiteral("10105,青木　蓮,20190005"), RosterLineKind::Class, QStringLiteral("10105,青木　蓮,20190005"), ""},
        {QStringLiteral("10105,青木 蓮,20190005"), RosterLineKind::Class, QStringLiteral("10105,青木　蓮,20190005"), ""},
        {QStringLiteral("20190005, 青木 ,10105"), RosterLineKind::Id, QStringLiteral("20190005,青木,10105"), ""},
        {"", RosterLineKind::Id, "", ""},       // an empty line of the ID list stays one
        {"10105,,", RosterLineKind::Class, "10105,,", ""},
        {QStringLiteral("1001,佐藤 一郎"), RosterLineKind::Tannin, QStringLiteral("1001,佐藤　一郎"), ""},
        {"10105,A,20190005,x", RosterLineKind::Class, "", tooManyClass},
        {"1001,A,B", RosterLineKind::Tannin, "",
         QStringLiteral("3組の2行目に項目が多すぎます（2項目まで）。氏名などにカンマ（,）は使用できません。")},
        {"10105,\"A,20190005", RosterLineKind::Class, "", UnstorableText(QStringLiteral("3組の2行目の氏名"))},
        {"10105,A,2019\t0005", RosterLineKind::Class, "", UnstorableText(QStringLiteral("3組の2行目の生徒ID"))},
        {QStringLiteral("10105,𠮷田,20190005"), RosterLineKind::Class, "", UnstorableText(QStringLiteral("3組の2行目の氏名"))},
        {QStringLiteral("20190005😀,A,10105"), RosterLineKind::Id, "", UnstorableText(QStringLiteral("3組の2行目の生徒ID"))},
        {"101 05,A,20190005", RosterLineKind::Class, "", UnstorableText(QStringLiteral("3組の2行目の組番号"))},
        {"1001 ,A", RosterLineKind::Tannin, "", UnstorableText(QStringLiteral("3組の2行目の職員番号"))},
        {QStringLiteral("高橋 健"), RosterLineKind::Tannin, "", notATannin},
        {QStringLiteral("高橋,1005"), RosterLineKind::Tannin, "", notATannin},
        {QStringLiteral("１００５,高橋"), RosterLineKind::Tannin, "", notATannin},
        {"", RosterLineKind::Tannin, "", ""},
        {QStringLiteral(",高橋"), RosterLineKind::Tannin, QStringLiteral(",高橋"), ""},
    };
    for (const Case& c : cases) {
        // A field that cannot be stored is reported by its row and field label: a quote in the
        // name, a tab or emoji in the ID, a blank inside the class number or after the staff
        // number, or 𠮷 in a class name.
        const tavor::StoredField stored = StoreRosterLine(c.line, c.kind, row);
        // A homeroom line without a comma, with the name first or with full-width digits gets the
        // format message, while one with an empty staff number is stored.
        EXPECT_EQ(stored.refusal, c.refusal) << c.line.toStdString();
        EXPECT_EQ(stored.text, c.stored) << c.line.toStdString();
    }
}
