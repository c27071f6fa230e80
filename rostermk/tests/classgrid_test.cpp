/*
 * Exercises the pure functions behind the class grid, with no window involved. SplitRosterKey cuts
 * a roster key into grade, class and seat. GridRowsOfClass turns class-list lines into at least 99
 * numbered rows. DeleteGridRow removes one row and renumbers the rows below it. GridClassLines
 * turns the rows back into stored lines, or into a refusal message with no lines. The local row
 * and column helpers build rows and read them by the kCol constants.
 */
#include "rostermk/classgrid.h"

#include "testsupport/tavortest.h"

using namespace rostermk;

namespace {
GridRow row(const QString& grade, const QString& classNo, const QString& seat, const QString& name,
            const QString& id = {})
{
    // The number cell is left empty, so a row built here equals a loaded row only after kColNumber
    // is set, as the test does with first.
    GridRow r;
    r[kColGrade] = grade;
    r[kColClass] = classNo;
    r[kColSeat] = seat;
    r[kColName] = name;
    r[kColId] = id;
    return r;
}

QStringList column(const GridRows& rows, int c, size_t count)
{
    // The caller must keep count within rows.size(), since rows[i] is not bounds-checked.
    QStringList out;
    for (size_t i = 0; i < count; ++i)
        out << rows[i][size_t(c)];
    return out;
}
} // namespace

TEST(ClassGridTest, KeysAreCutFromTheRight)
{
    struct Case {
        const char* key;
        const char* grade;
        const char* classNo;
        const char* seat;
    };
    // The seat and class come from the right and the grade keeps whatever is left, at least one
    // character: "100105" gives 10/01/05, and "1010" gives grade "1", class "01" and a
    // one-character seat "0".
    const Case cases[] = {
        {"10105", "1", "01", "05"}, {"31220", "3", "12", "20"}, {"100105", "10", "01", "05"},
        {"142099", "14", "20", "99"}, {"010101", "01", "01", "01"}, {"1010", "1", "01", "0"}, {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const KeyParts parts = SplitRosterKey(QString::fromLatin1(c.key));
        EXPECT_EQ(parts.grade, c.grade) << c.key;
        EXPECT_EQ(parts.classNo, c.classNo) << c.key;
        EXPECT_EQ(parts.seat, c.seat) << c.key;
    }
}

TEST(ClassGridTest, RowsOfAClassListGrowPastNinetyNine)
{
    // Lines of fewer than three fields take no row, and the rest are padded with empty rows up to
    // 99. The number cell counts only the rows that were filled.
    const GridRows rows = GridRowsOfClass({"10101,A,20190001", "10102,B", "100205,C,20100007,x"});
    ASSERT_EQ(rows.size(), 99u);
    GridRow first = row("1", "01", "01", "A", "20190001");
    first[kColNumber] = "1";
    EXPECT_EQ(rows[0], first);
    EXPECT_EQ(rows[1][kColNumber], "2"); // the two-field line takes no row
    EXPECT_EQ(rows[1][kColGrade], "10");
    EXPECT_EQ(rows[1][kColName], "C");
    EXPECT_TRUE(rows[2][kColName].isEmpty());

    QStringList many;
    for (int i = 1; i <= 120; ++i)
        many << QStringLiteral("1%1,P%2,2019%3").arg(i % 100, 4, 10, QLatin1Char('0')).arg(i).arg(i, 4, 10, QLatin1Char('0'));
    const GridRows grown = GridRowsOfClass(many);
    ASSERT_EQ(grown.size(), 120u);
    EXPECT_EQ(grown[119][kColNumber], "120");
    EXPECT_EQ(grown[119][kColName], "P120");
}

TEST(ClassGridTest, RowsReadALineAtItsCommasOnly)
{
    // The half-width blank stays in the grid cell, and the third line has no comma, so it is read
    // as one field.
    const GridRows rows =
        GridRowsOfClass({QStringLiteral("10101,山田 太郎,20190001"), "10102,A,B,20190002", "10103 C 20190003"});
    GridRow first = row("1", "01", "01", QStringLiteral("山田 太郎"), "20190001");
    first[kColNumber] = "1";
    EXPECT_EQ(rows[0], first);
    // A line of more fields keeps the rest in the ID cell, which its save refuses.
    EXPECT_EQ(rows[1][kColName], "A");
    EXPECT_EQ(rows[1][kColId], "B,20190002");
    EXPECT_TRUE(rows[2][kColName].isEmpty()); // one field: no row
    EXPECT_EQ(GridClassLines(rows).refusal, UnstorableText(QStringLiteral("2行目の生徒ID")));
    // Only the first row is saved here, and its half-width blank is written as the full-width
    // blank.
    EXPECT_EQ(GridClassLines(GridRows(rows.begin(), rows.begin() + 1)).lines,
              QStringList({QStringLiteral("10101,山田　太郎,20190001")}));
}

TEST(ClassGridTest, DeletingARowClosesTheGapAndRenumbers)
{
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty << QStringLiteral("103%1,P%2,2019%3").arg(i, 2, 10, QLatin1Char('0')).arg(i).arg(i, 4, 10, QLatin1Char('0'));
    GridRows rows = GridRowsOfClass(thirty);
    // The index is 1-based: row 5 holds P5, and each row below it moves up one place.
    DeleteGridRow(rows, 5);
    EXPECT_EQ(rows[4][kColName], "P6");
    EXPECT_EQ(rows[28][kColName], "P30");
    EXPECT_TRUE(rows[29][kColName].isEmpty());
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(rows[size_t(i)][kColNumber], QString::number(i + 1));
    EXPECT_TRUE(rows[29][kColNumber].isEmpty());

    // The moving stops at an empty row; the numbering goes on past it.
    GridRows gaps(99);
    for (int i : {0, 1, 2, 4})
        gaps[size_t(i)] = row("1", "1", QString::number(i + 1), QStringLiteral("N%1").arg(i + 1));
    // Deleting row 2 (N2) moves N3 up, and the empty row then stops the shift, so N5 stays where
    // it was. N1, above the deleted row, keeps its empty number. Renumbering then counts the named
    // rows from the deleted row on: N3 becomes 2 and N5 becomes 3.
    DeleteGridRow(gaps, 2);
    EXPECT_EQ(column(gaps, kColName, 5), QStringList({"N1", "N3", "", "", "N5"}));
    EXPECT_EQ(column(gaps, kColNumber, 5), QStringList({"", "2", "", "", "3"}));
}

TEST(ClassGridTest, SavedLinesSkipEmptyRowsAndRefuseBadCells)
{
    GridRows rows(99);
    rows[0] = row("1", "1", "1", "A", "20190001");
    rows[1] = row("1", "10", "5", "B", "20190002");
    rows[2] = row("1", "2", "5", "C");
    // Full-width digits and the blanks around them become half-width and padded: grade 1, class
    // 02, seat 07 give 10207.
    rows[4] = row(QStringLiteral("１"), QStringLiteral(" ２ "), "07", "D", "20190004"); // full-width digits
    rows[50] = row("10", "1", "5", "E", "20100001");
    rows[60] = row("9", "9", "9", ""); // no name: not a pupil
    rows[70] = row("1", "3", "1", QStringLiteral("山田 太郎"), "20190005"); // a blank in the name is full-width
    const GridLines lines = GridClassLines(rows);
    EXPECT_EQ(lines.refusal, "");
    // Rows are saved in grid order with the empty rows skipped. Class and seat are padded to two
    // digits, and a missing ID leaves a trailing comma.
    EXPECT_EQ(lines.lines, QStringList({"10101,A,20190001", "11005,B,20190002", "10205,C,", "10207,D,20190004",
                                        "100105,E,20100001", QStringLiteral("10301,山田　太郎,20190005")}));

    // Row index 30 is named "31行目" because the message counts rows from 1.
    const QString badNumber = QStringLiteral(
        "31行目の年・組・席が正しくありません。年は1～14、組は1～20、席は1～99の数字で入力して下さい。保存していません。");
    struct Case {
        GridRow bad;
        QString refusal;
    };
    // Any number cell outside grade 1–14, class 1–20 or seat 1–99, or one that is not a number,
    // gets the same message. A name or ID that would not read back (a comma, a leading quote, a
    // control character, a blank in an ID, or a character outside code page 932) is refused
    // through UnstorableText.
    const Case cases[] = {
        {row("", "1", "1", "X"), badNumber},
        {row("0", "1", "1", "X"), badNumber},
        {row("15", "1", "1", "X"), badNumber},
        {row("1", "21", "1", "X"), badNumber},
        {row("1", "1", "100", "X"), badNumber},
        {row("1", "1", "0", "X"), badNumber},
        {row("1", "a", "1", "X"), badNumber},
        {row("1", "1", "-1", "X"), badNumber},
        {row("1,", "1", "1", "X"), badNumber},
        {row("1", "1", "1", "X,Y"), UnstorableText(QStringLiteral("31行目の氏名"))},
        {row("1", "1", "1", "\"X"), UnstorableText(QStringLiteral("31行目の氏名"))},
        {row("1", "1", "1", "X\nY"), UnstorableText(QStringLiteral("31行目の氏名"))},
        {row("1", "1", "1", QStringLiteral("𠮷田")), UnstorableText(QStringLiteral("31行目の氏名"))},
        {row("1", "1", "1", QStringLiteral("😀")), UnstorableText(QStringLiteral("31行目の氏名"))},
        {row("1", "1", "1", "X", "2019\t1"), UnstorableText(QStringLiteral("31行目の生徒ID"))},
        {row("1", "1", "1", "X", "2019 1"), UnstorableText(QStringLiteral("31行目の生徒ID"))},
    };
    for (const Case& c : cases) {
        GridRows bad = rows;
        bad[30] = c.bad;
        const GridLines refused = GridClassLines(bad);
        EXPECT_EQ(refused.refusal, c.refusal) << c.bad[kColName].toStdString() << c.bad[kColSeat].toStdString();
        // A refusal returns no lines at all, not even those of the valid rows above the bad one.
        EXPECT_TRUE(refused.lines.isEmpty());
    }
}
