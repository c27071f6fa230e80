/*
 * Builds, reads, checks and writes the visit history and the draft list. A visit becomes a
 * comma-separated plain line, is scrambled with ScrambleText and is inserted in sorted order into
 * the history list. The history file is UTF-16LE with a leading mark and CR LF after every line.
 * Reads keep only the whole lines and drop any line that does not unscramble to a history line.
 * Every save first passes the encoded bytes through CheckedHistoryBytes, which throws a write
 * error instead of letting a malformed file be written.
 */
#include "history.h"

#include "common/datatree.h"
#include "record.h"
#include "historysearch.h"

#include "common/textrules.h"
#include "platform/files.h"

#include <QSet>
#include <QtEndian>
#include <algorithm>

namespace carelog {

namespace {

// A value as one field of a history or draft line: characters that would
// break the line (control characters, and those that scrambling turns into
// line breaks) become "?".
QString lineField(const QString& value)
{
    QString out = value;
    for (QChar& c : out) {
        // The test is on UTF-16 code units, so a tab or CR becomes "?" like any other unit below
        // 0x20.
        if (c.unicode() < 0x20 || c.unicode() >= 0xFFF7)
            c = u'?';
    }
    return out;
}

QString tanninField(const QString& tannin)
{
    QString out = tannin;
    // The comma is turned into ":" before the line rules apply: "A,B" becomes "A:B".
    const qsizetype comma = out.indexOf(u',');
    if (comma >= 0)
        out[comma] = u':';
    return lineField(out);
}

} // namespace

// Thirteen fields and twelve commas, the count that IsHistoryLine requires; memoId is field 8
// counting from 0, the field that CountPlainVisits compares.
QString BuildRirekiLine(const VisitEntry& e, int number)
{
    const auto n = [](int32_t v) { return QString::number(v); };
    return QStringList{tavor::RecordNumberText(number), lineField(e.memoDate), n(e.memoDay), n(e.memoWeek),
                       n(e.inMinutes),           n(e.inPeriodIndex),    n(e.outMinutes),
                       n(e.outPeriodIndex),      lineField(e.memoId),   lineField(e.gcn),
                       lineField(e.name),        tanninField(e.tannin), lineField(e.tantousya)}
        .join(u',');
}

QString BuildKakikakeLine(const VisitEntry& e, int number)
{
    const QString& d = e.memoDate;
    const QString& k = e.gcn;
    // memoDate's characters 0-3, 4-5 and 6-7 are split by 年, 月 and 日; gcn "30512" becomes
    // 3年05組12席. A shorter string gives shorter or empty parts, as mid does.
    const QString date = d.mid(0, 4) + u'年' + d.mid(4, 2) + u'月' + d.mid(6, 2) + u'日';
    const QString place = k.mid(0, 1) + u'年' + k.mid(1, 2) + u'組' + k.mid(3, 2) + u'席';
    return QStringList{tavor::RecordNumberText(number), lineField(date),      lineField(e.inPeriod),
                       lineField(place),         lineField(e.name),    lineField(e.memoId),
                       tanninField(e.tannin),    lineField(e.tantousya)}
        .join(u',');
}

void InsertHistoryLine(QStringList& history, const QString& scrambledLine)
{
    // upper_bound keeps the list sorted by scrambled text and places a line after any equal ones,
    // which matches the stable_sort in LoadRireki.
    history.insert(std::upper_bound(history.begin(), history.end(), scrambledLine), scrambledLine);
}

QStringList AddRirekiLine(const QStringList& history, const VisitEntry& e, int number)
{
    // The line goes into a copy, so the caller's list is left unchanged.
    QStringList added = history;
    InsertHistoryLine(added, ScrambleText(BuildRirekiLine(e, number)));
    return added;
}

bool IsHistoryLine(QStringView plainLine)
{
    // A drafts line has eight fields and seven commas, so it is not taken for a history line.
    constexpr qsizetype kCommas = 12;
    return tavor::ValidRecordNumber(HistoryLineNumber(plainLine)) && plainLine.count(u',') >= kCommas;
}

namespace {

const QByteArray kUtf16Mark("\xFF\xFE", 2);
const QByteArray kUtf16LineEnd("\r\0\n\0", 4);

// The size of the leading part of a history file's bytes that ends with its
// last line end: its whole lines.
qsizetype wholeLinesSize(const QByteArray& bytes)
{
    // Steps back two bytes at a time from the last whole code unit and stops at the first CR or LF
    // unit. For FF FE 41 00 0D 00 0A 00 42 00 (10 bytes), the LF at 6 gives 8, which leaves out
    // the trailing 42 00.
    for (qsizetype end = (bytes.size() & ~qsizetype(1)) - 2; end >= 0; end -= 2) {
        if (bytes.at(end + 1) == 0 && (bytes.at(end) == '\n' || bytes.at(end) == '\r'))
            return end + 2;
    }
    return 0;
}

} // namespace

bool IsWholeHistoryFile(const QByteArray& bytes)
{
    // An odd size cannot be whole UTF-16; otherwise the bytes are whole when they are empty, hold
    // only the mark, or end just after a line end.
    if (bytes.size() % 2 != 0)
        return false;
    return bytes.isEmpty() || bytes == kUtf16Mark || wholeLinesSize(bytes) == bytes.size();
}

QStringList HistoryLinesOfBytes(const QByteArray& bytes)
{
    // Only the whole lines are decoded, so a line cut off at the end of the file is dropped.
    QStringList lines = Utf16LELines(bytes.left(wholeLinesSize(bytes)));
    QString plain;
    // One plain buffer is reused for every line; the lines that stay are kept in scrambled form.
    lines.removeIf([&plain](const QString& line) {
        UnscrambleTextInto(line, plain);
        return !IsHistoryLine(plain);
    });
    return lines;
}

QByteArray ReadHistoryFile(const QString& schoolYear)
{
    return plat::readFile(tavor::RirekiPath(schoolYear), IsWholeHistoryFile);
}

void ReadHistoryFile(const QString& schoolYear, QByteArray& bytes)
{
    const QString path = tavor::RirekiPath(schoolYear);
    // Unlike the returning overload, a false from plat::readFileInto becomes a read error naming
    // the path.
    if (!plat::readFileInto(path, bytes, IsWholeHistoryFile))
        throw plat::PlatformError(plat::PlatformError::Kind::Read, path);
}

qsizetype ReadHistoryFileOver(const QString& schoolYear, QByteArray& bytes)
{
    const QString path = tavor::RirekiPath(schoolYear);
    const std::optional<qsizetype> same = plat::readFileOver(path, bytes, IsWholeHistoryFile);
    // An empty optional from plat::readFileOver becomes a read error; otherwise its value is
    // returned.
    if (!same)
        throw plat::PlatformError(plat::PlatformError::Kind::Read, path);
    return *same;
}

const QByteArray& CheckedHistoryBytes(const QString& schoolYear, const QByteArray& bytes)
{
    // Each refusal is a write error on the history path, because these bytes are about to be
    // written there.
    const auto refuse = [&schoolYear] {
        throw plat::PlatformError(plat::PlatformError::Kind::Write, tavor::RirekiPath(schoolYear));
    };
    if (!bytes.startsWith(kUtf16Mark) || bytes.size() % 2 != 0)
        refuse();
    // The code units after the two-byte mark: 10 bytes give 4 units.
    QString text((bytes.size() - 2) / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData() + 2, text.size(), text.data());
    // Every line ends with CR LF, and a line end is nowhere else: a scrambled
    // line holds neither.
    QString plain;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = text.indexOf(u'\r', start);
        // The check refuses when text is left with no CR, when a CR is the last unit, or when a CR
        // has no LF after it, so the last line needs its CR LF too.
        if (end < 0 || end + 1 >= text.size() || text.at(end + 1) != u'\n')
            refuse();
        const QStringView line = QStringView(text).sliced(start, end - start);
        UnscrambleTextInto(line, plain);
        // A lone LF, or a line that does not unscramble to a history line, refuses the whole file;
        // a file holding only the mark passes.
        if (line.contains(u'\n') || !IsHistoryLine(plain))
            refuse();
        start = end + 2;
    }
    return bytes;
}

const QByteArray& CheckedHistoryInsert(const QString& schoolYear, const QByteArray& bytes, qsizetype offset,
                                       qsizetype size)
{
    // The inserted part must start right after the mark or right after a CR LF pair of code units,
    // and it must end within the bytes.
    const bool atLineStart = offset == kUtf16Mark.size()
                             || (offset > kUtf16Mark.size() && bytes.mid(offset - 4, 4) == kUtf16LineEnd);
    if (!bytes.startsWith(kUtf16Mark) || !atLineStart || offset + size > bytes.size())
        throw plat::PlatformError(plat::PlatformError::Kind::Write, tavor::RirekiPath(schoolYear));
    // The slice is checked as a file of its own, so it too must be whole, valid lines that each
    // end in CR LF.
    CheckedHistoryBytes(schoolYear, kUtf16Mark + bytes.mid(offset, size));
    return bytes;
}

int LoadRireki(const QString& schoolYear, QStringList& history)
{
    // A missing file leaves history untouched and returns 0.
    if (!plat::fileExists(tavor::RirekiPath(schoolYear)))
        return 0;
    QStringList lines = HistoryLinesOfBytes(ReadHistoryFile(schoolYear));
    // Sorted as InsertHistoryLine expects; stable_sort keeps equal lines in file order.
    std::stable_sort(lines.begin(), lines.end());
    history = lines;
    return int(history.size());
}

void SaveHistory(const QString& schoolYear, const QStringList& history)
{
    // The history is encoded and then checked, so a failing check throws before writeFileAtomic is
    // called.
    plat::writeFileAtomic(tavor::RirekiPath(schoolYear), CheckedHistoryBytes(schoolYear, HistoryFileBytes(history)));
}

QByteArray HistoryFileBytes(const QStringList& history)
{
    return tavor::encodeLines(history, tavor::Encoding::Utf16LE);
}

bool SaveHistoryLocked(const QString& schoolYear, const QStringList& history, plat::FileLock& lock)
{
    // The same checked bytes, written under the caller's lock; the result is whatever
    // writeFileAtomicLocked returns.
    return plat::writeFileAtomicLocked(tavor::RirekiPath(schoolYear),
                                       CheckedHistoryBytes(schoolYear, HistoryFileBytes(history)), lock);
}

int CountPlainVisits(const QStringList& plainLines, const QString& pupilId)
{
    // An empty id counts nothing, so lines whose field 8 is empty never match.
    if (pupilId.isEmpty())
        return 0;
    constexpr int kPupilIdField = 8;
    return int(std::count_if(plainLines.begin(), plainLines.end(), [&](const QString& line) {
        return HistoryField(line, kPupilIdField) == pupilId;
    }));
}

int CountVisits(const QStringList& history, const QString& pupilId)
{
    return CountPlainVisits(AllHistory(history), pupilId);
}

int HistoryLineNumber(QStringView plainLine)
{
    // The first field: exactly four digits.
    constexpr qsizetype kDigits = 4;
    // The first field must be exactly four digits: "0123,..." gives 123, while "123," and "12345"
    // give 0, as does any non-digit among the four.
    if (plainLine.size() < kDigits || (plainLine.size() > kDigits && plainLine.at(kDigits) != u','))
        return 0;
    int number = 0;
    for (qsizetype i = 0; i < kDigits; ++i) {
        const char16_t c = plainLine.at(i).unicode();
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c - u'0');
    }
    return number;
}

int LastRecordNumber(const QString& schoolYear)
{
    const QStringList names = plat::listFiles(tavor::RecordFolder(schoolYear));
    const QSet<QString> present(names.begin(), names.end());
    const QString prefix = schoolYear + u'_';
    int last = 0;
    int misses = 0;
    // Misses are counted in total, not in a row, and the scan stops at the 51st. With files 1-3
    // and 10, the 51st miss comes at 55, and the result is 10.
    for (int n = 1; n <= tavor::kMaxRecordNumber; ++n) {
        if (present.contains(prefix + tavor::RecordNumberText(n))) {
            last = n;
        } else if (++misses > 50) {
            break;
        }
    }
    return last;
}

int KeptLastRecordNumber(const QString& schoolYear, int& known)
{
    // A negative known value means no scan yet. After that, only the numbers just above it are
    // probed, one file check each, so the kept value rises as new records appear.
    if (known < 0)
        known = LastRecordNumber(schoolYear);
    while (known < tavor::kMaxRecordNumber && plat::fileExists(tavor::RecordPath(schoolYear, known + 1)))
        ++known;
    return known;
}

QStringList ListKirokuFiles(const QString& schoolYear)
{
    return plat::listFiles(tavor::RecordFolder(schoolYear));
}

QStringList RecordFileNames(const QString& schoolYear)
{
    QStringList names = ListKirokuFiles(schoolYear);
    // Names for which RecordNumberOfFileName gives 0 are dropped, since 0 stands for no record
    // number.
    names.removeIf([&schoolYear](const QString& name) { return tavor::RecordNumberOfFileName(schoolYear, name) == 0; });
    return names;
}

int LoadDraftList(tavor::LineList& drafts)
{
    // -1 tells a missing draft file apart from one with no lines, which gives 0.
    if (!plat::fileExists(tavor::kKakikakePath))
        return -1;
    tavor::loadLineFile(tavor::kKakikakePath, drafts);
    return int(drafts.lines.size());
}

void SaveDraftList(const tavor::LineList& drafts)
{
    tavor::saveLineFile(tavor::kKakikakePath, drafts);
}

bool SaveDraftListLocked(const tavor::LineList& drafts, plat::FileLock& lock)
{
    // The lines are encoded in drafts.encoding and written under the caller's lock.
    return plat::writeFileAtomicLocked(tavor::kKakikakePath, tavor::encodeLines(drafts.lines, drafts.encoding), lock);
}

} // namespace carelog
