/*
 * Checks the visit record file from end to end. HokenRecordLines turns a VisitEntry into tagged
 * "tag,value" lines, and JoinRecordLines ends each of them with ///. BuildHokenRecord gives the
 * scrambled text, which RecordFileBytes writes as UTF-16LE with an FF FE mark and a CRLF. Reading
 * goes back through RecordTextOfBytes and SplitRecordLines, then RecordValues or RecordToForm;
 * RecordToForm also needs a period table and a year. Further tests cover the scrambler, the
 * check-box strings, memo escaping, the date line and malformed input.
 */
#include "carelog/record.h"

#include "common/linefile.h"
#include "testsupport/printers.h"

#include <gtest/gtest.h>

using namespace carelog;

namespace {

// A full visit: pupil 10105 on Thursday 6 June 2019, every part of the form used.
VisitEntry fullVisit()
{
    // The values match kFullText. memoDate and memoWeek form tag 2, and inMinutes and outMinutes
    // form tags 9 and 10. zikoDay with zikoZikoku gives tag 13 (67) and tag 14 (595 = 9*60+55).
    VisitEntry e;
    e.memoDate = "20190606";
    e.memoDay = 67;
    e.memoWeek = 4;
    e.eid = e.memoId = "20190005";
    e.gcn = "10105";
    e.grade = "1";
    e.cls = "01";
    e.seat = "05";
    e.name = QStringLiteral("山田　太郎");
    e.tannin = QStringLiteral("1001,佐藤　一郎");
    e.tantousya = "sickbaymgr";
    e.inTime = "10:00";
    e.inMinutes = 600;
    // With sampleZigen, index 3 names the third line, 2時間目, and 600 minutes lies within its
    // bounds, 580..630.
    e.inPeriodIndex = 3;
    e.outTime = "10:20";
    e.outMinutes = 620;
    e.outPeriodIndex = 3;
    e.taion = "36.5";
    e.naika[0] = e.naika[12] = true; // 頭痛, 吐き気がする
    e.geka[1] = true;                // 打撲
    e.place = 4;                     // グランド
    e.syoti[7] = true;               // 保護者に連絡
    e.zikoDay = "2019/06/06";
    e.zikoZikoku = "09:55";
    e.memo = QStringLiteral("発熱\n早退");
    return e;
}

// Tag 0 holds the page number, then 1 for a saved record (0 for a draft). Tag 1 is 0 when the
// record is not protected. Tags 16 to 20 are not written. Check boxes are written as digit
// strings, and the place is the digit at position 10 of tag 22. The memo's line break is written
// as //, and the text ends with ///.
const QString kFullText = QStringLiteral(
    "0,0012,1///1,0///2,20190606,4///3,67///4,20190005///5,10105///6,山田　太郎///"
    "7,1001,佐藤　一郎///8,sickbaymgr///9,600///10,620///11,3///12,3///13,67///14,595///"
    "15,36.5///21,10000000000010000000///22,01000000004000000///23,0000000000///"
    "24,000000010000000///25,発熱//早退///");

// The bounds are the starts 480, 520 and 580 and the last end, 630. The names are 朝, 1時間目 and
// 2時間目.
ZigenTable sampleZigen()
{
    ZigenTable z;
    ApplyZigenLines({QStringLiteral("朝,480,520"), QStringLiteral("1時間目,520,570"),
                     QStringLiteral("2時間目,580,630")},
                    z);
    return z;
}

// Writes an entry as a record file's bytes and reads it back into a reset entry.
VisitEntry roundTrip(const VisitEntry& e, int number = 12, bool draft = false)
{
    // RecordToForm fills a fresh entry, so any field that comes back was read from the file.
    // value_or keeps a failed decode from ending the test, which then fails on the EXPECT instead.
    const QByteArray bytes = RecordFileBytes(BuildHokenRecord(e, number, draft));
    const std::optional<QString> text = RecordTextOfBytes(bytes);
    EXPECT_TRUE(text.has_value());
    VisitEntry back;
    RecordToForm(SplitRecordLines(text.value_or(QString())), sampleZigen(), 2019, back);
    return back;
}

} // namespace

TEST(RecordScramble, ShiftsEveryUnitButTheLast)
{
    EXPECT_EQ(ScrambleText(""), "");
    EXPECT_EQ(ScrambleText("a"), "a");
    EXPECT_EQ(ScrambleText("abc"), "cic"); // a+2, b+7, the last unit unchanged
    EXPECT_EQ(UnscrambleText("cic"), "abc");
    // Position 31 takes the first shift again; the last unit stays.
    const QString zeros(33, u'0');
    const QString s = ScrambleText(zeros);
    EXPECT_EQ(s.at(0), u'2');
    EXPECT_EQ(s.at(29), u'1');
    EXPECT_EQ(s.at(30), u'2');
    EXPECT_EQ(s.at(31), u'7');
    EXPECT_EQ(s.at(32), u'0');
    // Code units near U+FFFF wrap and come back.
    QString high;
    // char16_t wraps from 0xFFFF to 0, which ends the loop after 16 units. The added 末 is the
    // unchanged last unit.
    for (char16_t u = 0xFFF0; u != 0; ++u)
        high += QChar(u);
    high += QStringLiteral("末");
    EXPECT_NE(ScrambleText(high), high);
    EXPECT_EQ(UnscrambleText(ScrambleText(high)), high);
    // Shifts wrap modulo 0x10000, so 0xFFFF + 2 gives 1.
    EXPECT_EQ(ScrambleText(QString(1, QChar(0xFFFF)) + u'x').at(0), QChar(1));
}

TEST(RecordFile, FullVisitAsBytes)
{
    const VisitEntry e = fullVisit();
    EXPECT_EQ(JoinRecordLines(HokenRecordLines(e, 12, false)), kFullText);
    // A draft writes 0 after the page number instead of 1.
    EXPECT_TRUE(JoinRecordLines(HokenRecordLines(e, 12, true)).startsWith("0,0012,0///1,0///"));

    const QByteArray bytes = RecordFileBytes(BuildHokenRecord(e, 12, false));
    // FF FE, then "0,00" shifted by 2, 7, 4, 6: "2", "3", "4", "6".
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE\x32\x00\x33\x00\x34\x00\x36\x00", 10)));
    // The last unit is not shifted, so the final / stays readable before the CRLF.
    EXPECT_TRUE(bytes.endsWith(QByteArray("/\0\r\0\n\0", 6)));
    // Two bytes for the mark, plus two bytes for each unit of the text, CR and LF.
    EXPECT_EQ(bytes.size(), 2 + 2 * (kFullText.size() + 2));
    // The file holds one line, the scrambled text, and RecordTextOfBytes undoes the scramble.
    EXPECT_EQ(tavor::decodeLines(bytes), QStringList{ScrambleText(kFullText)});
    EXPECT_EQ(RecordTextOfBytes(bytes), kFullText);
    // The same file without its mark reads the same.
    EXPECT_EQ(RecordTextOfBytes(bytes.mid(2)), kFullText);
}

TEST(RecordFile, SplitGivesTheLinesAndThreeEmptyOnes)
{
    // The trailing /// gives three empty lines after the 21 record lines, and those 21 equal
    // HokenRecordLines' output.
    const QStringList lines = SplitRecordLines(kFullText);
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines.at(0), "0,0012,1");
    EXPECT_EQ(lines.at(20), QStringLiteral("25,発熱//早退"));
    EXPECT_EQ(lines.mid(21), QStringList({"", "", ""}));
    EXPECT_EQ(lines.mid(0, 21), HokenRecordLines(fullVisit(), 12, false));
}

TEST(RecordFile, SeparatorsThatOverlapOrEndTheTextEndLinesAsBefore)
{
    // Every "///" ends a line, wherever it begins, also one that overlaps
    // the one before or runs on past the end of the text.
    const std::pair<const char*, QStringList> cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a/", {"a", ""}},
        {"a//", {"a", "", ""}},
        {"a///", {"a", "", "", ""}},
        {"a////b", {"a", "", "b"}},
        {"a/////b///", {"a", "", "", "b", "", "", ""}},
        {"///x", {"", "x"}},
        {"a/b//c", {"a/b//c"}},
    };
    // As the cases show, a lone // inside the text (a/b//c) splits nothing, while the same // at
    // the end of the text (a//) does.
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitRecordLines(QString::fromUtf8(text)), lines) << text;
}

TEST(RecordFile, OnlyLinesOfAKnownTagInItsPlainFormAreValues)
{
    // A tag must be written as a plain decimal number and be known; here that is 0 to 15 and 21 to
    // 25. A leading zero, sign or blank drops the line, as do tags 16 to 20 or above 25, a second
    // %, and a line with no comma. A % after the tag marks an encoded value, so %0030 reads as 0,
    // while the same escape after a plain tag (3,%0041) stays as written. A value keeps any later
    // commas (15,a,b).
    const QStringList lines{"0,0001,1", "1%,%0030", "01,x", "+1,x", " 2,x", "2 ,x", "-1,x", "16,x", "20,x",
                            "26,x", "100,x", "25,", "21%%,x", "5", "15,a,b", "3,%0041"};
    QStringList seen;
    for (const RecordValue& v : RecordValues(lines))
        seen << QString::number(v.tag) + (v.encoded ? "%=" : "=") + v.value;
    EXPECT_EQ(seen, QStringList({"0=0001,1", "1%=0", "25=", "15=a,b", "3=%0041"}));
    // Text with no line that is a value gives no record. One valid line among bad ones is enough,
    // and the whole text then comes back.
    EXPECT_EQ(RecordTextOfBytes(RecordFileBytes(ScrambleText("01,x///16,y"))), std::nullopt);
    EXPECT_EQ(RecordTextOfBytes(RecordFileBytes(ScrambleText("01,x///15,y"))), QString("01,x///15,y"));
}

TEST(RecordFile, CheckBoxStrings)
{
    VisitEntry none;
    // The strings are 20, 17, 10 and 15 digits long.
    EXPECT_EQ(NaikaBits(none), "00000000000000000000");
    EXPECT_EQ(GekaBits(none), "00000000000000000");
    EXPECT_EQ(SonotaBits(none), "0000000000");
    EXPECT_EQ(SyotiBits(none), "000000000000000");
    VisitEntry e;
    e.place = 6;
    e.sonota[1] = true;
    // place is written as its own digit at position 10 of the GekaBits string, not as a 1.
    EXPECT_EQ(GekaBits(e), "00000000006000000");
    EXPECT_EQ(SonotaBits(e), "0100000000");
    // The setters only tick; a short string counts as "0" where it ends.
    VisitEntry back;
    back.naika[1] = true;
    // A 1 ticks a box and anything else leaves it as it was. naika[1] stays ticked, the x at
    // position 10 leaves place at 0, and syoti[2], past the end of "11", stays clear.
    SetNaikaChecks("1", back);
    SetGekaChecks("0000000000x", back);
    SetSyotiChecks("11", back);
    EXPECT_TRUE(back.naika[0] && back.naika[1]);
    EXPECT_EQ(back.place, 0);
    EXPECT_TRUE(back.syoti[0] && back.syoti[1] && !back.syoti[2]);
    SetGekaChecks("00000000006", back);
    EXPECT_EQ(back.place, 6);
}

TEST(RecordFile, MemoEscaping)
{
    // CRLF becomes //, and tab and vertical tab each become /. Reading turns // back into CRLF,
    // keeps a single /, and reads /// as one CRLF. MemoRecordLine adds tag 25 even to an empty
    // memo.
    EXPECT_EQ(EscapeMemo(QStringLiteral("発熱\r\n早退")), QStringLiteral("発熱//早退"));
    EXPECT_EQ(EscapeMemo("a\tb\vc"), "a/b/c");
    EXPECT_EQ(UnescapeMemo(QStringLiteral("発熱//早退")), QStringLiteral("発熱\r\n早退"));
    EXPECT_EQ(UnescapeMemo("a/b"), "a/b");
    EXPECT_EQ(UnescapeMemo("a///b"), "a\r\nb");
    EXPECT_EQ(MemoRecordLine(QStringLiteral("特記事項なし")), QStringLiteral("25,特記事項なし"));
    EXPECT_EQ(MemoRecordLine(""), "25,");
}

TEST(RecordFile, FullVisitComesBack)
{
    const VisitEntry back = roundTrip(fullVisit());
    EXPECT_EQ(back.page, "0012");
    EXPECT_FALSE(back.secu);
    EXPECT_EQ(back.memoDate, "20190606");
    EXPECT_EQ(back.rirekiDate, QStringLiteral("2019/06/06 (木)"));
    EXPECT_EQ(back.memoDay, 67);
    EXPECT_EQ(back.memoWeek, 4);
    EXPECT_EQ(back.eid, "20190005");
    EXPECT_EQ(back.memoId, "20190005");
    EXPECT_EQ(back.gcn, "10105");
    EXPECT_EQ(back.name, QStringLiteral("山田　太郎"));
    // The comma in the stored teacher text comes back as a colon, and the memo's line break comes
    // back as \n alone.
    EXPECT_EQ(back.tannin, QStringLiteral("1001:佐藤　一郎"));
    EXPECT_EQ(back.tantousya, "sickbaymgr");
    EXPECT_EQ(back.inTime, "10:00");
    EXPECT_EQ(back.inMinutes, 600);
    EXPECT_EQ(back.outTime, "10:20");
    EXPECT_EQ(back.inPeriodIndex, 3);
    // The period name comes from the stored index 3, looked up through sampleZigen.
    EXPECT_EQ(back.inPeriod, QStringLiteral("2時間目"));
    EXPECT_EQ(back.zikoDay, "2019/06/06");
    EXPECT_EQ(back.zikoZikoku, "09:55");
    EXPECT_EQ(back.taion, "36.5");
    EXPECT_EQ(back.naika, fullVisit().naika);
    EXPECT_EQ(back.geka, fullVisit().geka);
    EXPECT_EQ(back.place, 4);
    EXPECT_EQ(back.syoti, fullVisit().syoti);
    EXPECT_EQ(back.memo, QStringLiteral("発熱\n早退"));

    // Saved again, the record keeps its injury day number and its homeroom text.
    const QStringList again = HokenRecordLines(back, 12, false);
    // Saving the read entry writes the injury day number 67 again, along with the colon form of
    // the teacher text.
    EXPECT_EQ(again.at(13), "13,67");
    EXPECT_EQ(again.at(7), QStringLiteral("7,1001:佐藤　一郎"));
}

TEST(RecordFile, InjuryDateOfJanuaryKeepsItsDayNumber)
{
    VisitEntry e;
    e.memoDate = "20200110";
    e.zikoDay = "2020/01/09";
    // With school year 2019, a January injury date keeps its day number, 287, when it is read and
    // saved again.
    const VisitEntry back = roundTrip(e);
    EXPECT_EQ(back.zikoDay, "2020/01/09");
    EXPECT_EQ(HokenRecordLines(back, 1, false).at(13), "13,287");
}

TEST(RecordFile, ProtectionAndEmptyValues)
{
    VisitEntry e;
    e.secu = true;
    e.secuPin = "0123";
    VisitEntry back = roundTrip(e);
    // A protected record keeps its PIN. With the PIN 0 it reads back as unprotected.
    EXPECT_TRUE(back.secu);
    EXPECT_EQ(back.secuPin, "0123");
    e.secuPin = "0";
    EXPECT_FALSE(roundTrip(e).secu);

    // A cleared time in: "9," comes back empty with the value 0.
    VisitEntry cleared;
    EXPECT_EQ(HokenRecordLines(cleared, 1, false).at(9), "9,");
    back = roundTrip(cleared);
    EXPECT_EQ(back.inTime, "");
    EXPECT_EQ(back.inMinutes, 0);
    EXPECT_EQ(back.memo, "");
    // An entry with no date shows the placeholder ----/--/-- (-).
    EXPECT_EQ(back.rirekiDate, "----/--/-- (-)");
}

TEST(RecordFile, PlainRecordsReadAsBefore)
{
    // Lines as any writer of this format gives them, with the weekday left
    // out, a period index below 0 and a record line for an unknown tag.
    const QStringList lines = SplitRecordLines(QStringLiteral(
        "0,0007,0///1,0///2,20191012///3,197///9,515///11,-1///12,99///16,x///7,1002///25,a/b//c///"));
    // Tag 2 with no weekday shows (--), and 515 minutes shows 08:35. Periods come from the stored
    // indexes, so -1 and 99 are 時間外 even though 515 lies within 朝's bounds. Lines may come in any
    // order, and tag 16 is ignored. Teacher text with no comma stays as it is, and a/b//c reads as
    // a/b followed by a line break.
    VisitEntry e;
    RecordToForm(lines, sampleZigen(), 2019, e);
    EXPECT_EQ(e.page, "0007");
    EXPECT_EQ(e.rirekiDate, "2019/10/12 (--)");
    EXPECT_EQ(e.memoDay, 197);
    EXPECT_EQ(e.inTime, "08:35");
    EXPECT_EQ(e.inPeriod, QStringLiteral("時間外"));
    EXPECT_EQ(e.outPeriod, QStringLiteral("時間外"));
    EXPECT_EQ(e.tannin, "1002");
    EXPECT_EQ(e.memo, "a/b\nc");
}

TEST(RecordFile, FreeTextNeverChangesTheStructure)
{
    struct Case {
        const char* what;
        void (*set)(VisitEntry&);
    };
    // Each case puts text that could look like structure into one field: separators, slashes, line
    // breaks, percent signs, control characters, NUL, or units that wrap when shifted.
    const Case cases[] = {
        {"memo with an empty line", [](VisitEntry& e) { e.memo = "a\n\nb"; }},
        {"memo ending in a line break", [](VisitEntry& e) { e.memo = "a\n"; }},
        {"memo with a slash at a line break", [](VisitEntry& e) { e.memo = "a/\nb"; }},
        {"memo ending in a slash", [](VisitEntry& e) { e.memo = "a/"; }},
        {"memo with a typed separator", [](VisitEntry& e) { e.memo = "x///4,99999999"; }},
        {"memo with typed double slash", [](VisitEntry& e) { e.memo = "a//b"; }},
        {"memo with a tab", [](VisitEntry& e) { e.memo = "a\tb"; }},
        {"memo with percent signs", [](VisitEntry& e) { e.memo = "50%0041%/"; }},
        {"name with blanks and commas", [](VisitEntry& e) { e.name = QStringLiteral(" 山田 太郎,x"); }},
        {"name ending in a slash", [](VisitEntry& e) { e.name = "abc/"; }},
        {"pupil ID holding a separator", [](VisitEntry& e) { e.eid = "1///5,x"; }},
        {"temperature with control characters", [](VisitEntry& e) { e.taion = QString("36\x01\x0a\x0c.5"); }},
        {"staff with units that wrap", [](VisitEntry& e) { e.tantousya = QString(1, QChar(0xFFF9)) + "a" + QChar(0xFFFF); }},
        {"roster key with NUL", [](VisitEntry& e) { e.gcn = QString("10") + QChar(0) + "05"; }},
        {"typed injury date", [](VisitEntry& e) { e.zikoDay = QStringLiteral("6月6日/"); }},
        {"typed time", [](VisitEntry& e) { e.inTime = "8 30"; }},
    };
    for (const Case& c : cases) {
        VisitEntry e = fullVisit();
        c.set(e);
        const QString text = RecordTextOfBytes(RecordFileBytes(BuildHokenRecord(e, 12, false))).value_or("");
        // 21 values, the same as for the unchanged visit, means no typed text has split a line or
        // added a tag.
        EXPECT_EQ(RecordValues(SplitRecordLines(text)).size(), 21) << c.what;
        VisitEntry back;
        RecordToForm(SplitRecordLines(text), sampleZigen(), 2019, back);
        EXPECT_EQ(back.memo, e.memo) << c.what;
        EXPECT_EQ(back.name, e.name) << c.what;
        EXPECT_EQ(back.eid, e.eid) << c.what;
        EXPECT_EQ(back.taion, e.taion) << c.what;
        EXPECT_EQ(back.tantousya, e.tantousya) << c.what;
        EXPECT_EQ(back.gcn, e.gcn) << c.what;
        EXPECT_EQ(back.zikoDay, e.zikoDay) << c.what;
        EXPECT_EQ(back.inTime, e.inTime) << c.what;
        EXPECT_EQ(back.page, "0012") << c.what;
        EXPECT_EQ(back.syoti, e.syoti) << c.what;
        // The file still holds exactly one line.
        EXPECT_EQ(tavor::decodeLines(RecordFileBytes(BuildHokenRecord(e, 12, false))).size(), 1) << c.what;
    }
}

TEST(RecordFile, EmptyOrMalformedFilesGiveNoRecord)
{
    // No bytes, a mark alone, a mark and a CRLF, text without a mark that is not a record, and a
    // mark followed by an odd byte each give no record.
    EXPECT_FALSE(RecordTextOfBytes(QByteArray()).has_value());
    EXPECT_FALSE(RecordTextOfBytes(QByteArray("\xFF\xFE", 2)).has_value());
    EXPECT_FALSE(RecordTextOfBytes(QByteArray("\xFF\xFE\r\0\n\0", 6)).has_value());
    EXPECT_FALSE(RecordTextOfBytes(QByteArray("garbage text")).has_value());
    EXPECT_FALSE(RecordTextOfBytes(QByteArray("\xFF\xFEx", 3)).has_value());
}

TEST(RecordFile, MemoDate)
{
    VisitEntry e;
    // Weekday 4 shows 木, and an empty or unknown weekday shows (--). A seven-digit date shows the
    // placeholder, but memoDate keeps the raw text.
    SetMemoDate("20190606", "4", e);
    EXPECT_EQ(e.rirekiDate, QStringLiteral("2019/06/06 (木)"));
    SetMemoDate("20190606", "", e);
    EXPECT_EQ(e.rirekiDate, "2019/06/06 (--)");
    SetMemoDate("20190606", "9", e);
    EXPECT_EQ(e.rirekiDate, "2019/06/06 (--)");
    SetMemoDate("2019066", "4", e);
    EXPECT_EQ(e.rirekiDate, "----/--/-- (-)");
    EXPECT_EQ(e.memoDate, "2019066");
}
