/*
 * Turns a visit entry into the text of its record file and back. Writing goes through
 * HokenRecordLines, one tagged line per field built by RecordLine or MemoRecordLine, which fall
 * back to a %-encoded form whenever the plain line would not come back whole; then
 * JoinRecordLines, ScrambleText and RecordFileBytes. Reading runs the other way:
 * UnscrambledFirstLine decodes and unscrambles the file's first line straight from its bytes.
 * SplitRecordLines or ForEachRecordValue then cut it at separators, RecordValueOf parses each tag,
 * and RecordToForm fills the entry field by field. The shift table is built at compile time and
 * shared by both directions.
 */
#include "record.h"

#include "roster.h"

#include "calendar.h"
#include "common/datatree.h"
#include "timeconv.h"

#include "common/linefile.h"
#include "common/schoolsettings.h"
#include "common/textrules.h"
#include "platform/files.h"

#include <QtEndian>

#include <algorithm>

namespace carelog {

using tavor::DecimalValue;
using tavor::SplitCommaText;

namespace {

constexpr char16_t kScrambleKey[] = u"274619385162738495162837495261";
constexpr int kScrambleKeySize = 30;

// The key's shifts laid out over a stretch of text, so that a line is
// shifted a stretch at a time by plain element-wise sums.
struct KeyShifts {
    // The stretch is a multiple of the key's 30 units, so every stretch starts at key position 0:
    // unit from+i still gets key digit (from+i) mod 30, because `from` is a multiple of 480.
    static constexpr qsizetype kStretch = kScrambleKeySize * 16;
    char16_t forward[kStretch];
    char16_t backward[kStretch];
    constexpr KeyShifts() : forward(), backward()
    {
        for (qsizetype i = 0; i < kStretch; ++i) {
            forward[i] = char16_t(kScrambleKey[i % kScrambleKeySize] - u'0');
            // The negation wraps modulo 65536, so adding it undoes the forward shift exactly.
            backward[i] = char16_t(-forward[i]);
        }
    }
};
constexpr KeyShifts kKeyShifts;

// Every unit but the last shifted by the key, in place (the sums wrap
// around, as the units are 16 bits).
void shiftUnits(char16_t* units, qsizetype size, int direction)
{
    const char16_t* shifts = direction > 0 ? kKeyShifts.forward : kKeyShifts.backward;
    // The last unit stays as it is. In text from JoinRecordLines, that unit is the final "/" of
    // the trailing separator. A size of 0 makes last -1, so nothing is touched.
    const qsizetype last = size - 1;
    for (qsizetype from = 0; from < last; from += KeyShifts::kStretch) {
        // The final stretch may be short: with 1000 units, last is 999 and the stretches cover
        // 480, 480 and 39 units.
        const qsizetype count = std::min(KeyShifts::kStretch, last - from);
        for (qsizetype i = 0; i < count; ++i)
            units[from + i] = char16_t(units[from + i] + shifts[i]);
    }
}

QString shifted(const QString& text, int direction)
{
    QString out = text;
    // data() hands over out's own storage, so text itself is left unchanged.
    shiftUnits(reinterpret_cast<char16_t*>(out.data()), out.size(), direction);
    return out;
}

const QString kSeparator = QStringLiteral("///");

// A code unit that a shift of 1 to 9 can turn into U+0000, LF or CR.
bool scrambleHazard(QChar c)
{
    const char16_t u = c.unicode();
    // Units up to 0x000C can be shifted onto LF or CR (0x0C + 1 = 0x0D), and units from 0xFFF7
    // wrap to the range 0 to 8 (0xFFF7 + 9 = 0x10000).
    return u <= 0x000C || u >= 0xFFF7;
}

// True when a plain record line comes back whole out of the joined,
// scrambled record text.
bool plainLineSafe(const QString& line)
{
    // A "///" inside would split the line, and a trailing "/" runs into the separator after it:
    // "a/" joins as "a////", which splits as "a" and loses the slash.
    if (line.contains(kSeparator) || line.endsWith(u'/'))
        return false;
    for (QChar c : line) {
        if (scrambleHazard(c))
            return false;
    }
    return true;
}

bool needsPercent(QChar c)
{
    const char16_t u = c.unicode();
    // Control characters and the wrapping top units are encoded along with "%" and "/", so an
    // encoded line holds nothing that fails the plain-line check.
    return u == u'%' || u == u'/' || u < 0x20 || u >= 0xFFF7;
}

QString percentEncode(const QString& value)
{
    QString out;
    for (QChar c : value) {
        if (needsPercent(c))
            out += u'%' + QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString percentDecode(QStringView value)
{
    const auto hexDigit = [](QChar c) { return QStringLiteral("0123456789ABCDEFabcdef").contains(c); };
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QStringView digits = value.mid(i + 1, 4);
        // A "%" that is not followed by four hex digits is kept as a literal character.
        if (value.at(i) == u'%' && digits.size() == 4 && std::all_of(digits.begin(), digits.end(), hexDigit)) {
            out += QChar(char16_t(digits.toUInt(nullptr, 16)));
            i += 4;
            continue;
        }
        out += value.at(i);
    }
    return out;
}

QString encodedLine(int tag, const QString& value)
{
    // The "%" after the tag tells RecordValueOf to decode the value: tag 9 with "a/b" gives
    // "9%,a%002Fb".
    return QString::number(tag) + QStringLiteral("%,") + percentEncode(value);
}

QString toCrLf(const QString& memo)
{
    QString out = memo;
    // Memo line breaks become CR LF before escaping, so each one is stored as "//".
    return out.replace(u'\n', QStringLiteral("\r\n"));
}

QString fromCrLf(const QString& text)
{
    QString out = text;
    return out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

template <std::size_t N>
QString boxBits(int length, const std::array<bool, N>& boxes)
{
    // Starts as `length` zeros; position i becomes "1" for each ticked box i.
    QString s(length, u'0');
    for (std::size_t i = 0; i < N; ++i) {
        if (boxes[i])
            s[qsizetype(i)] = u'1';
    }
    return s;
}

template <std::size_t N>
void tickBoxes(const QString& bits, std::array<bool, N>& boxes)
{
    // These setters only tick boxes: a "0" leaves a box as it was, and a short string leaves the
    // boxes past its end alone. This is why RecordToForm needs an entry in its reset state.
    for (std::size_t i = 0; i < N && qsizetype(i) < bits.size(); ++i) {
        if (bits.at(qsizetype(i)) == u'1')
            boxes[i] = true;
    }
}

bool isDecimalNumber(const QString& text)
{
    // An optional sign followed by at least one digit: "-5" passes, while "-" and "" fail.
    qsizetype i = (text.startsWith(u'-') || text.startsWith(u'+')) ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    }
    return true;
}

// A stored time as the time edits show it; a text that was stored as typed
// comes back as typed.
QString storedTimeText(const QString& value)
{
    // An empty or whole-number value is a count of minutes; anything else was stored as the user
    // typed it.
    if (value.isEmpty() || isDecimalNumber(value))
        return MinutesToTime(value);
    return value;
}

// A stored injury day number as YYYY/MM/DD of the school year; a text that was
// stored as typed comes back as typed.
QString storedDateText(const QString& value, int schoolYear)
{
    if (!isDecimalNumber(value))
        return value;
    const int32_t n = DecimalValue(value);
    if (n < 0 || n > 371)
        return value;
    const int32_t month = DayNumberMonth(n);
    // Days from April on fall in the school year's own calendar year, and January to March in the
    // next one: with schoolYear 2019, month 5 gives 2019 and month 2 gives 2020.
    const int32_t year = month >= 4 ? schoolYear : schoolYear + 1;
    return QString::number(year) + u'/' + tavor::TwoDigits(month) + u'/'
           + tavor::TwoDigits(DayNumberDay(n));
}

int schoolYearOfVisit(const QString& memoDate, int fallback)
{
    // Expects YYYYMMDD. "20190606" gives a date; a string of another length, or an impossible date
    // such as month 13, falls back.
    if (memoDate.size() != 8 || !isDecimalNumber(memoDate))
        return fallback;
    const QDate date(DecimalValue(memoDate.left(4)), DecimalValue(memoDate.mid(4, 2)),
                     DecimalValue(memoDate.mid(6, 2)));
    return date.isValid() ? tavor::SchoolYearOf(date) : fallback;
}

bool knownTag(int tag)
{
    // Exactly the tags HokenRecordLines writes: 0 to 15 and 21 to 25.
    return (tag >= 0 && tag <= 15) || (tag >= 21 && tag <= 25);
}

} // namespace

QString ScrambleText(const QString& text) { return shifted(text, 1); }
QString UnscrambleText(const QString& text) { return shifted(text, -1); }
void UnscrambleTextInto(QStringView text, QString& out)
{
    // out takes the text's length, receives a copy of its units, and is shifted backward in place.
    out.resize(text.size());
    char16_t* units = reinterpret_cast<char16_t*>(out.data());
    std::copy(text.utf16(), text.utf16() + text.size(), units);
    shiftUnits(units, out.size(), -1);
}

QString NaikaBits(const VisitEntry& e) { return boxBits(20, e.naika); }

QString GekaBits(const VisitEntry& e)
{
    QString s = boxBits(17, e.geka);
    // Position 10 holds the place digit 1 to 6 in place of a box flag; any other place leaves the
    // flag there.
    if (e.place >= 1 && e.place <= 6)
        s[10] = QChar(u'0' + e.place);
    return s;
}

QString SonotaBits(const VisitEntry& e) { return boxBits(10, e.sonota); }
QString SyotiBits(const VisitEntry& e) { return boxBits(15, e.syoti); }

void SetNaikaChecks(const QString& b, VisitEntry& e) { tickBoxes(b, e.naika); }

void SetGekaChecks(const QString& b, VisitEntry& e)
{
    tickBoxes(b, e.geka);
    // Read only when the string reaches position 10 and holds a digit from 1 to 6 there.
    if (b.size() >= 11 && b.at(10) >= u'1' && b.at(10) <= u'6')
        e.place = b.at(10).unicode() - u'0';
}

void SetSonotaChecks(const QString& b, VisitEntry& e) { tickBoxes(b, e.sonota); }
void SetSyotiChecks(const QString& b, VisitEntry& e) { tickBoxes(b, e.syoti); }

QString EscapeMemo(const QString& memo)
{
    QString out = memo;
    // Each of the four becomes a single "/", so a CR LF pair becomes "//".
    for (QChar c : {u'\r', u'\n', u'\t', u'\v'})
        out.replace(c, u'/');
    return out;
}

QString UnescapeMemo(const QString& stored)
{
    QString out = stored;
    // The longer "///" goes first; otherwise "//" would take its first two slashes and leave a
    // stray "/".
    out.replace(QStringLiteral("///"), QStringLiteral("\r\n"));
    out.replace(QStringLiteral("//"), QStringLiteral("\r\n"));
    return out;
}

QString RecordLine(int tag, const QString& value)
{
    const QString line = QString::number(tag) + u',' + value;
    // The plain form is kept whenever it survives joining and scrambling; otherwise the whole
    // value is %-encoded.
    return plainLineSafe(line) ? line : encodedLine(tag, value);
}

QString MemoRecordLine(const QString& memo)
{
    const QString line = QStringLiteral("25,") + EscapeMemo(toCrLf(memo));
    // The plain form must also come back through the escaping. A memo "a\tb" is stored as "a/b",
    // reads back unchanged as "a/b", and so is %-encoded instead.
    if (plainLineSafe(line) && fromCrLf(UnescapeMemo(line.mid(3))) == memo)
        return line;
    return encodedLine(25, memo);
}

QStringList HokenRecordLines(const VisitEntry& e, int number, bool draft)
{
    const auto n = [](int32_t v) { return QString::number(v); };
    // The head line carries the record number and the state: ",0" for a draft, ",1" when finished,
    // as RecordIsFinished reads it back.
    return {
        RecordLine(0, tavor::RecordNumberText(number) + (draft ? QStringLiteral(",0") : QStringLiteral(",1"))),
        RecordLine(1, e.secu ? e.secuPin : QStringLiteral("0")),
        RecordLine(2, e.memoDate + u',' + n(e.memoWeek)),
        RecordLine(3, n(e.memoDay)),
        RecordLine(4, e.eid),
        RecordLine(5, e.gcn),
        RecordLine(6, e.name),
        RecordLine(7, e.tannin),
        RecordLine(8, e.tantousya),
        RecordLine(9, TimeToMinutes(e.inTime)),
        RecordLine(10, TimeToMinutes(e.outTime)),
        RecordLine(11, n(e.inPeriodIndex)),
        RecordLine(12, n(e.outPeriodIndex)),
        RecordLine(13, DateToDayNumber(e.zikoDay)),
        RecordLine(14, TimeToMinutes(e.zikoZikoku)),
        RecordLine(15, e.taion),
        RecordLine(21, NaikaBits(e)),
        RecordLine(22, GekaBits(e)),
        RecordLine(23, SonotaBits(e)),
        RecordLine(24, SyotiBits(e)),
        MemoRecordLine(e.memo),
    };
}

QString JoinRecordLines(const QStringList& lines)
{
    QString text;
    // Every line, the last one included, is followed by "///".
    for (const QString& line : lines)
        text += line + kSeparator;
    return text;
}

qsizetype NextRecordSeparator(QStringView recordText, qsizetype from)
{
    // Separators may overlap: every "///" counts, wherever it begins. Those
    // that begin in the last two units run on into the "///" that follows.
    const qsizetype size = recordText.size();
    if (from > size)
        return -1;
    if (const qsizetype whole = recordText.indexOf(kSeparator, from); whole >= 0)
        return whole;
    // With no whole "///" left, one or two trailing slashes still count, since the "///" taken to
    // follow the text completes them.
    for (qsizetype p = std::max(from, size - 2); p < size; ++p) {
        if (std::all_of(recordText.begin() + p, recordText.end(), [](QChar c) { return c == u'/'; }))
            return p;
    }
    // The end of the text ends the last line; a later call with `from` past it returns -1.
    return size;
}

QStringList SplitRecordLines(const QString& recordText)
{
    QStringList lines;
    qsizetype start = 0;
    // For "a////b" this gives "a", an empty line for the separator at 2 that overlaps the one at
    // 1, and then "b". Text from JoinRecordLines also gives empty lines after its final separator,
    // which RecordValues skips.
    for (qsizetype end = NextRecordSeparator(recordText, 0); end >= 0; end = NextRecordSeparator(recordText, end + 1)) {
        // A separator that overlaps the one before ends an empty line.
        lines << (end > start ? recordText.mid(start, end - start) : QString());
        // The next line begins after the three separator units, even when the next separator
        // overlaps them.
        start = end + 3;
    }
    return lines;
}

QString BuildHokenRecord(const VisitEntry& e, int number, bool draft)
{
    return ScrambleText(JoinRecordLines(HokenRecordLines(e, number, draft)));
}

std::optional<RecordValueView> RecordValueOf(QStringView line)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    QStringView tagText = line.first(comma);
    // A "%" just before the comma marks an encoded value.
    const bool encoded = tagText.endsWith(u'%');
    if (encoded)
        tagText.chop(1);
    // The tag in its plain decimal form: one or two digits, no leading zero.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // "07,x" is rejected rather than read as tag 7, and so is any tag of three or more digits.
    if (tagText.isEmpty() || tagText.size() > 2 || !std::all_of(tagText.begin(), tagText.end(), digit)
        || (tagText.size() == 2 && tagText.front() == u'0'))
        return std::nullopt;
    const int tag = tagText.size() == 1 ? tagText[0].unicode() - u'0'
                                        : (tagText[0].unicode() - u'0') * 10 + (tagText[1].unicode() - u'0');
    if (!knownTag(tag))
        return std::nullopt;
    return RecordValueView{tag, line.sliced(comma + 1), encoded};
}

QString RecordValueText(const RecordValueView& v)
{
    return v.encoded ? percentDecode(v.value) : v.value.toString();
}

QList<RecordValue> RecordValues(const QStringList& recordLines)
{
    QList<RecordValue> values;
    for (const QString& line : recordLines) {
        if (const std::optional<RecordValueView> v = RecordValueOf(line))
            values.append({v->tag, RecordValueText(*v), v->encoded});
    }
    return values;
}

void SetMemoDate(const QString& date, const QString& weekday, VisitEntry& e)
{
    e.memoDate = date;
    if (date.size() != 8) {
        e.rirekiDate = QStringLiteral("----/--/-- (-)");
        return;
    }
    const int32_t index = weekday.isEmpty() ? 7 : DecimalValue(weekday);
    e.rirekiDate = date.left(4) + u'/' + date.mid(4, 2) + u'/' + date.mid(6, 2) + QStringLiteral(" (")
                   + WeekName(index) + u')';
}

void RecordToForm(const QStringList& recordLines, const ZigenTable& zigen, int schoolYear,
                  VisitEntry& e)
{
    // The injury day waits until every line is read, since its date needs the visit date of tag 2,
    // which could come later.
    std::optional<QString> injuryDay;
    const auto periodText = [&zigen](int32_t index) {
        // A negative period index shows kOutsideHours.
        return index < 0 ? kOutsideHours : PeriodName(zigen, index);
    };
    for (const RecordValue& v : RecordValues(recordLines)) {
        const QString& value = v.value;
        switch (v.tag) {
        case 0:
            // Only the first comma field is kept: the record number, without the draft flag.
            e.page = SplitCommaText(value).value(0);
            break;
        case 1:
            // "0" means no pin; any other value is kept as the pin.
            e.secu = value != u"0";
            if (e.secu)
                e.secuPin = value;
            break;
        case 2: {
            const QStringList f = SplitCommaText(value);
            SetMemoDate(f.value(0), f.value(1), e);
            // memoWeek is set only when the weekday field exists; otherwise it keeps its reset
            // value.
            if (f.size() >= 2)
                e.memoWeek = DecimalValue(f.at(1));
            break;
        }
        case 3:
            e.memoDay = DecimalValue(value);
            break;
        case 4:
            // The record's id fills both the entry id and the memo id.
            e.eid = e.memoId = value;
            break;
        case 5:
            e.gcn = value;
            break;
        case 6:
            e.name = value;
            break;
        case 7: {
            e.tannin = value;
            const qsizetype comma = e.tannin.indexOf(u',');
            // Only the first comma becomes ":".
            if (comma >= 0)
                e.tannin[comma] = u':';
            break;
        }
        case 8:
            e.tantousya = value;
            break;
        case 9:
            e.inTime = storedTimeText(value);
            e.inMinutes = DecimalValue(value);
            break;
        case 10:
            e.outTime = storedTimeText(value);
            e.outMinutes = DecimalValue(value);
            break;
        case 11:
            e.inPeriodIndex = DecimalValue(value);
            e.inPeriod = periodText(e.inPeriodIndex);
            break;
        case 12:
            e.outPeriodIndex = DecimalValue(value);
            e.outPeriod = periodText(e.outPeriodIndex);
            break;
        case 13:
            injuryDay = value;
            break;
        case 14:
            e.zikoZikoku = storedTimeText(value);
            break;
        case 15:
            e.taion = value;
            break;
        case 21:
            SetNaikaChecks(value, e);
            break;
        case 22:
            SetGekaChecks(value, e);
            break;
        case 23:
            SetSonotaChecks(value, e);
            break;
        case 24:
            SetSyotiChecks(value, e);
            break;
        case 25:
            // An encoded memo was written raw, so %-decoding alone restores it. A plain one is
            // unescaped, and its CR LF pairs are turned back into LF.
            e.memo = v.encoded ? value : fromCrLf(UnescapeMemo(value));
            break;
        }
    }
    if (injuryDay)
        e.zikoDay = storedDateText(*injuryDay, schoolYearOfVisit(e.memoDate, schoolYear));
}

QByteArray RecordFileBytes(const QString& scrambled)
{
    return tavor::encodeLines({scrambled}, tavor::Encoding::Utf16LE);
}

QStringList Utf16LELines(const QByteArray& bytes)
{
    const QByteArray mark("\xFF\xFE", 2);
    // A file without the FF FE mark gets one put in front, so decodeLines reads it as UTF-16LE as
    // well.
    return tavor::decodeLines(bytes.startsWith(mark) ? bytes : mark + bytes);
}

void FillPupilPlace(VisitEntry& e)
{
    // Filled only when the visit shows none of the three; a visit with any of them set is left as
    // it is.
    if (!e.grade.isEmpty() || !e.cls.isEmpty() || !e.seat.isEmpty())
        return;
    SeitoLookup place;
    CutRosterKey(e.gcn, place);
    e.grade = *place.grade;
    e.cls = *place.cls;
    e.seat = *place.seat;
}

VisitEntry VisitOfRecord(const QStringList& recordLines, const ZigenTable& zigen, int schoolYear)
{
    VisitEntry e;
    RecordToForm(recordLines, zigen, schoolYear, e);
    FillPupilPlace(e);
    return e;
}

std::optional<bool> RecordIsFinished(const QStringList& recordLines)
{
    for (const RecordValue& v : RecordValues(recordLines)) {
        if (v.tag != 0)
            continue;
        const QStringList fields = v.value.split(u',');
        // A head line without exactly two comma fields, or whose state is neither "0" nor "1",
        // gives none.
        if (fields.size() != 2 || (fields.at(1) != u"0" && fields.at(1) != u"1"))
            return std::nullopt;
        return fields.at(1) == u"1";
    }
    return std::nullopt;
}

std::optional<QString> UnscrambledFirstLine(const QByteArray& bytes)
{
    // As Utf16LELines reads the file: UTF-16LE after its own mark, the text
    // ending at its first NUL, the first line at its first CR or LF.
    const qsizetype begin = bytes.startsWith("\xFF\xFE") ? 2 : 0;
    // An odd trailing byte is dropped by the division.
    const qsizetype units = (bytes.size() - begin) / 2;
    const char* at = bytes.constData() + begin;
    qsizetype size = 0;
    for (; size < units; ++size) {
        const char16_t u = qFromLittleEndian<char16_t>(at + 2 * size);
        if (u == 0 || u == u'\r' || u == u'\n')
            break;
    }
    // No units, or a NUL first unit, means no line at all. A file that begins with CR or LF gives
    // an empty line, which RecordTextOfBytes then rejects because it holds no record line.
    if (units == 0 || (size == 0 && qFromLittleEndian<char16_t>(at) == 0))
        return std::nullopt;
    QString line(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    qFromLittleEndian<char16_t>(at, size, out);
    // As in ScrambleText, the line's last unit is left unshifted.
    shiftUnits(out, size, -1);
    return line;
}

std::optional<QString> RecordTextOfBytes(const QByteArray& bytes)
{
    std::optional<QString> text = UnscrambledFirstLine(bytes);
    if (!text)
        return std::nullopt;
    // A record has a line of a known tag: looked for without copying any.
    if (ForEachRecordValue(*text, [](const RecordValueView&) {}) == 0)
        return std::nullopt;
    return text;
}

std::optional<QString> ReadRecordFile(const QString& path)
{
    // The bytes go through the same checks as RecordTextOfBytes, so an unreadable or empty file
    // gives none.
    return RecordTextOfBytes(plat::readFile(path));
}

} // namespace carelog
