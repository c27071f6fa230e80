/*
 * Checks how ImportSeitoCsv turns pupil CSV lines, with or without an ID column, into the class
 * lists and the ID list of a RosterWorkspace. Each test sends lines through the fixture's import
 * helper. It then compares class entries written as key, name, ID and ID entries written as ID,
 * name, key. The key joins the grade as written, a two-digit class and a two-digit seat.
 */
#include "rostermk/pupilimport.h"

#include "testsupport/tavortest.h"

using namespace rostermk;

class PupilImportTest : public TavorTest {
protected:
    RosterWorkspace ws;
    // Each call imports into the same ws, so a second call in one test adds to what the first
    // left, and every call must report 0.
    void import(const QStringList& lines, int grade, CsvLayout layout, int32_t admission = 2020)
    {
        EXPECT_EQ(ImportSeitoCsv(lines, PupilImport{grade, admission, layout}, ws), 0);
    }
    int pupilCount() const
    {
        // Sums entries over all class lists of ws, so pupils held only in the ID list are not
        // counted.
        int n = 0;
        for (const QStringList& pupils : ws.classes)
            n += int(pupils.size());
        return n;
    }
};

TEST_F(PupilImportTest, WithIds)
{
    // The header line, the four-field line and the empty line yield no pupil; fields past the
    // fifth are dropped, as the NAME3 entry shows.
    const QStringList lines = {"20200001,1,1,1,NAME1", "20200011,1,2,5,NAME2", "20200123,1,10,15,NAME3,x,y",
                               QStringLiteral("生徒ID,年,組,席,氏名"), "20200124,1,3,4", ""};
    import(lines, 2, CsvLayout::WithIds);
    // With grade 2, every line is filtered out by its grade column, so classes and IDs stay empty.
    EXPECT_EQ(pupilCount(), 0);
    EXPECT_TRUE(ws.ids.lines().isEmpty());

    import(lines, 1, CsvLayout::WithIds);
    EXPECT_EQ(ws.classes[1], QStringList({"10101,NAME1,20200001"}));
    EXPECT_EQ(ws.classes[2], QStringList({"10205,NAME2,20200011"}));
    // Class 10, seat 15 gives the key 1 + 10 + 15 = 11015.
    EXPECT_EQ(ws.classes[10], QStringList({"11015,NAME3,20200123"}));
    EXPECT_EQ(pupilCount(), 3);
    // The ID list holds the same pupils with the ID first and the key last.
    EXPECT_EQ(ws.ids.lines(), QStringList({"20200001,NAME1,10101", "20200011,NAME2,10205", "20200123,NAME3,11015"}));
}

TEST_F(PupilImportTest, WithoutIdsNumbersTheGradesPupilsInFileOrder)
{
    import({"1,1,1,NAME1", "2,1,1,NAMEX", "1,2,5,NAME2", "1,21,1,NAME3", "1,0,2,NAME4", "1,3,123,NAME5,extra", "1,3"},
           1, CsvLayout::WithoutIds, 2020);
    // IDs run from admission × 10000 + 1 over the grade's lines in file order; the grade-2 line
    // NAMEX takes no number, so NAME2 gets 20200002.
    EXPECT_EQ(ws.classes[1], QStringList({"10101,NAME1,20200001"}));
    EXPECT_EQ(ws.classes[2], QStringList({"10205,NAME2,20200002"}));
    // Seat 123 enters the key as 23, giving 10323, and NAME5 is the fifth numbered pupil.
    EXPECT_EQ(ws.classes[3], QStringList({"10323,NAME5,20200005"}));
    // NAME3 in class 21 and NAME4 in class 0 get IDs but join no class list, so only three pupils
    // are counted.
    EXPECT_EQ(pupilCount(), 3);
    EXPECT_EQ(ws.ids.lines(), QStringList({"20200001,NAME1,10101", "20200002,NAME2,10205", "20200003,NAME3,12101",
                                           "20200004,NAME4,10002", "20200005,NAME5,10323"}));
}

TEST_F(PupilImportTest, GradeAsWrittenBeginsTheKey)
{
    import({"20190001,01,1,1,NAME1"}, 1, CsvLayout::WithIds);
    // The grade column "01" is kept as written, so the key has six digits.
    EXPECT_EQ(ws.classes[1], QStringList({"010101,NAME1,20190001"}));
    import({"01,1,1,NAME2"}, 1, CsvLayout::WithoutIds, 2019);
    // Numbering starts again at 20190001 on this import even though that ID is already present,
    // and the pupil is appended after NAME1.
    EXPECT_EQ(ws.classes[1], QStringList({"010101,NAME1,20190001", "010101,NAME2,20190001"}));
}

TEST_F(PupilImportTest, ImportingTwiceAppendsTwice)
{
    // Entries already present stay at the front, because an import only appends.
    ws.classes[1] << "10101,OLD,20190009";
    ws.ids.add("20190009,OLD,10101");
    const QStringList lines = {"20190002,1,1,2,B", "20190001,1,1,1,A"};
    import(lines, 1, CsvLayout::WithIds);
    import(lines, 1, CsvLayout::WithIds);
    // Class lines keep file order (B before A) and repeat for the second import; nothing is
    // merged.
    EXPECT_EQ(ws.classes[1], QStringList({"10101,OLD,20190009", "10102,B,20190002", "10101,A,20190001",
                                          "10102,B,20190002", "10101,A,20190001"}));
    // The ID list is kept sorted by its text, so A's lines come first and duplicates sit side by
    // side.
    EXPECT_EQ(ws.ids.lines(), QStringList({"20190001,A,10101", "20190001,A,10101", "20190002,B,10102",
                                           "20190002,B,10102", "20190009,OLD,10101"}));
}
