#pragma once
// The visit record file (\TavorData\HOKENSITU\data\<year>\<year>_<number>):
// record lines "tag,value" joined by "///", scrambled, stored as one line of
// UTF-16LE with a byte-order mark.
#include "entry.h"
#include "zigen.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace carelog {

// RecordScramble: every code unit but the last shifted by the key
// 274619385162738495162837495261, forward or backward, modulo 65536.
QString ScrambleText(const QString& text);
QString UnscrambleText(const QString& text);
// The same into `out`, whose storage serves again: for many lines in a row.
void UnscrambleTextInto(QStringView text, QString& out);

// The check-box strings of tags 21 to 24 and their setters (which only tick).
QString NaikaBits(const VisitEntry& e);  // 20 characters
QString GekaBits(const VisitEntry& e);   // 17 characters, the place digit at 11
QString SonotaBits(const VisitEntry& e); // 10 characters
QString SyotiBits(const VisitEntry& e);  // 15 characters
void SetNaikaChecks(const QString& bits, VisitEntry& e);
void SetGekaChecks(const QString& bits, VisitEntry& e);
void SetSonotaChecks(const QString& bits, VisitEntry& e);
void SetSyotiChecks(const QString& bits, VisitEntry& e);

// Findings memo: CR, LF, TAB and VT become "/" each; back: "///" and then
// "//" become CR LF.
QString EscapeMemo(const QString& memo);
QString UnescapeMemo(const QString& stored);

// One record line. A value that would not come back whole from the plain
// line (it holds "///", ends in "/", or holds a character that scrambling
// turns into CR, LF or U+0000; for the memo also one that its escaping would
// change) is written under the tag followed by "%", with "%", "/" and those
// characters as %XXXX.
QString RecordLine(int tag, const QString& value);
QString MemoRecordLine(const QString& memo);

// The 21 record lines of an entry, in order.
QStringList HokenRecordLines(const VisitEntry& e, int number, bool draft);
QString JoinRecordLines(const QStringList& lines);
// The record lines of a record text: the pieces between "///" separators.
QStringList SplitRecordLines(const QString& recordText);
// The scrambled record text of an entry: the file's only line.
QString BuildHokenRecord(const VisitEntry& e, int number, bool draft);

// A record line read back: its tag and everything after the tag's comma.
struct RecordValue {
    int tag;
    QString value;
    bool encoded = false; // written under "<tag>%" (see RecordLine)
};
// The record lines that carry a known tag, in order; other lines are skipped.
QList<RecordValue> RecordValues(const QStringList& recordLines);

// The same, read in place: a record line's tag and the value as it stands in
// the line (still %-encoded when `encoded`).
struct RecordValueView {
    int tag;
    QStringView value;
    bool encoded = false;
};
// The line as a value of a known tag ("<tag>," or "<tag>%," with the tag in
// its plain decimal form); none for any other line.
std::optional<RecordValueView> RecordValueOf(QStringView line);
// The value as RecordValues gives it: decoded when it was written %-encoded.
QString RecordValueText(const RecordValueView& v);
// Where the next "///" that ends a record line begins, at or after `from`, in
// the record text followed by "///" (so the last line ends too); -1 past it.
qsizetype NextRecordSeparator(QStringView recordText, qsizetype from);
// Calls `take`(RecordValueView) for each of SplitRecordLines(recordText) that
// carries a known tag, in order, without copying a line; returns how many.
template <typename Take>
int ForEachRecordValue(QStringView recordText, Take&& take)
{
    int found = 0;
    qsizetype start = 0;
    for (qsizetype end = NextRecordSeparator(recordText, 0); end >= 0;
         end = NextRecordSeparator(recordText, end + 1)) {
        // A separator that overlaps the one before ends an empty line.
        if (end > start) {
            if (const std::optional<RecordValueView> v = RecordValueOf(recordText.sliced(start, end - start))) {
                ++found;
                take(*v);
            }
        }
        start = end + 3;
    }
    return found;
}

// The visit date as the header shows it: "2019/06/06 (木)", or
// "----/--/-- (-)" for a date that is not 8 characters long.
void SetMemoDate(const QString& date, const QString& weekday, VisitEntry& e);

// Puts the record lines into an entry that is in its reset state. The injury
// date comes back as YYYY/MM/DD in the school year of the visit date (or
// `schoolYear` when the record has no usable date), so that saving it again
// keeps its day number.
void RecordToForm(const QStringList& recordLines, const ZigenTable& zigen, int schoolYear,
                  VisitEntry& e);

// The pupil's grade, class and seat of a visit read back from its record,
// cut from the roster key, which is all the record keeps of them (when the
// visit shows none).
void FillPupilPlace(VisitEntry& e);
// A visit read back from its record lines (as RecordToForm puts them into a
// reset entry), with FillPupilPlace.
VisitEntry VisitOfRecord(const QStringList& recordLines, const ZigenTable& zigen, int schoolYear);
// Where a record text says it is finished ("0,<number>,1") or a draft
// ("0,<number>,0"); none when its head line is missing or unusable.
std::optional<bool> RecordIsFinished(const QStringList& recordLines);

// The lines of a file that is always UTF-16LE: a leading FF FE is skipped, a
// file without it is read the same way.
QStringList Utf16LELines(const QByteArray& bytes);

// The bytes of a record file holding `scrambled`.
QByteArray RecordFileBytes(const QString& scrambled);
// The record text of a record file: its first line unscrambled. None when the
// file holds no line or no record line.
std::optional<QString> RecordTextOfBytes(const QByteArray& bytes);
// The first line of a record file unscrambled, decoded straight from its
// bytes, without the check for a record line; none when the file holds no
// line.
std::optional<QString> UnscrambledFirstLine(const QByteArray& bytes);
std::optional<QString> ReadRecordFile(const QString& path);
inline const QString kBrokenRecordMessage = QStringLiteral("記録ファイルの内容が不正です！");

} // namespace carelog
