/*
 * Validates and parses the visit form's typed values: times, PINs, date codes, designated days,
 * injury day and time, pupil keys, draft lines and a record's protection PIN. Each check rejects
 * by returning no value, an empty or false result, or -1, and leaves the caller to choose the
 * message. Most checks rest on asciiDigits, which accepts only ASCII digits and never an empty
 * text. StorageProblem combines the date and time rules, ParseVisitTime builds on ParseTypedTime,
 * and RecordPin reads through PinOfProtectionValue.
 */
#include "visitinput.h"

#include "common/datatree.h"
#include "common/schoolsettings.h"
#include "record.h"

#include "common/textrules.h"

#include <QRegularExpression>

namespace carelog {

using tavor::DecimalValue;
using tavor::SplitCommaText;

namespace {

bool asciiDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // Empty text is rejected, so an empty field never passes as a number.
    return !text.isEmpty();
}

} // namespace

std::optional<TypedTime> ParseVisitTime(const QString& text)
{
    std::optional<TypedTime> typed = ParseTypedTime(text);
    if (!typed)
        return std::nullopt;
    // A time is written in digits and separators only ("ab:cd" is no time).
    static const QRegularExpression written(QStringLiteral("^[0-9:;,/.]*$"));
    // The '.' is allowed here as a separator, although ParseTypedTime decides how it is read.
    if (!written.match(text).hasMatch())
        return std::nullopt;
    // ParseTypedTime shows hours and minutes in two digits each; a time of
    // the day has hours below 24 and minutes below 60.
    const qsizetype at = typed->text.indexOf(u':');
    const int hours = typed->minutes / 60;
    const int minutes = typed->minutes % 60;
    // Comparing the shown parts with TwoDigits rejects a result whose text does not agree with its
    // minute count. For example, 1500 minutes gives hour 25 and is refused.
    if (typed->minutes < 0 || hours > 23 || typed->text.left(at) != tavor::TwoDigits(hours)
        || typed->text.mid(at + 1) != tavor::TwoDigits(minutes))
        return std::nullopt;
    return typed;
}

bool TimeTextAgrees(const QString& text, int32_t minutes)
{
    // The text must equal ZigenTimeText exactly, and the minutes must lie from 0 to 1439.
    return minutes >= 0 && minutes < 24 * 60 && text == ZigenTimeText(minutes);
}

bool ValidSecuPin(const QString& pin)
{
    // Up to four digits with a non-zero value are accepted: "0007" passes and "0000" fails.
    return pin.size() <= 4 && asciiDigits(pin) && DecimalValue(pin) > 0;
}

std::optional<QDate> DateOfCode(const QString& code)
{
    if (code.size() != 8 || !asciiDigits(code))
        return std::nullopt;
    // Qt's parsing refuses impossible days, so "20240230" gives no date.
    const QDate date = QDate::fromString(code, QStringLiteral("yyyyMMdd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<DesignatedDay> ParseDesignatedDay(const QString& text, const Today& today)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3 || parts.at(0).size() != 4)
        return std::nullopt;
    for (const QString& part : parts) {
        if (!asciiDigits(part))
            return std::nullopt;
    }
    // Month and day may have any number of digits, so "2025/003/05" is read as March 5.
    const QDate date(DecimalValue(parts.at(0)), DecimalValue(parts.at(1)), DecimalValue(parts.at(2)));
    const QDate first(today.schoolYear, 4, 1);
    const QDate now(today.year, today.month, today.day);
    // The day must lie from April 1 of the school year up to today, inclusive. For example, with
    // school year 2024 and today 2025/03/10, "2025/03/05" is accepted and its code is "20250305".
    if (!date.isValid() || date < first || date > now)
        return std::nullopt;
    DesignatedDay day;
    day.code = date.toString(QStringLiteral("yyyyMMdd"));
    day.dayNumber = DayNumber(date.month(), date.day());
    day.weekday = DayOfWeekIndex(date.year(), date.month(), date.day());
    day.weekText = date.toString(QStringLiteral("yyyy/MM/dd")) + u'(' + WeekName(day.weekday) + u')';
    return day;
}

QString StorageProblem(const VisitEntry& e)
{
    if (!e.zikoDay.isEmpty()) {
        const QStringList parts = e.zikoDay.split(u'/');
        // Month and day take one or two digits here; the year must have four.
        const bool shaped = parts.size() == 3 && parts.at(0).size() == 4 && parts.at(1).size() <= 2
                            && parts.at(2).size() <= 2 && asciiDigits(parts.at(0)) && asciiDigits(parts.at(1))
                            && asciiDigits(parts.at(2));
        const QDate injury = shaped ? QDate(DecimalValue(parts.at(0)), DecimalValue(parts.at(1)),
                                            DecimalValue(parts.at(2)))
                                    : QDate();
        if (!injury.isValid())
            return kBadInjuryDayMessage;
        const std::optional<QDate> visit = DateOfCode(e.memoDate);
        // When memoDate is not a valid code, the school-year test is skipped.
        if (visit && tavor::SchoolYearOf(injury) != tavor::SchoolYearOf(*visit))
            return kInjuryDayOutsideYearMessage;
    }
    if (!e.zikoZikoku.isEmpty()) {
        const qsizetype colon = e.zikoZikoku.indexOf(u':');
        // Exactly two characters must follow the colon, so "9:5" is refused and "09:05" passes.
        if (colon < 0 || e.zikoZikoku.size() - colon - 1 != 2 || !ParseVisitTime(e.zikoZikoku))
            return kBadInjuryTimeMessage;
    }
    return {};
}

bool ValidPupilKey(const QString& key)
{
    return (key.size() == 5 || key.size() == 8) && asciiDigits(key);
}

bool PupilAgrees(const VisitEntry& e)
{
    return e.eid == e.memoId;
}

void ForgetPupil(VisitEntry& e)
{
    // A default-constructed entry supplies the reset values. eid is left alone, and the visit
    // count is set to kNoVisitsCount rather than to its default.
    const VisitEntry reset;
    e.memoId = reset.memoId;
    e.grade = reset.grade;
    e.cls = reset.cls;
    e.seat = reset.seat;
    e.name = reset.name;
    e.gcn = reset.gcn;
    e.tannin = reset.tannin;
    e.rirekiCount = kNoVisitsCount;
}

int DraftLineFieldCount(const QString& line)
{
    return int(SplitCommaText(line).size());
}

std::optional<DraftRef> DraftRefOf(const QString& line)
{
    const QStringList fields = SplitCommaText(line);
    if (fields.size() < kDraftLineMinFields)
        return std::nullopt;
    const QString& numberText = fields.at(0);
    const QString& date = fields.at(1);
    const QString year = date.mid(0, 4);
    // Characters 0 to 3 are the year and 5 to 6 the month; character 4 is not checked.
    const QString month = date.mid(5, 2);
    if (!asciiDigits(numberText) || !asciiDigits(year) || !asciiDigits(month))
        return std::nullopt;
    const int number = DecimalValue(numberText);
    if (!tavor::ValidRecordNumber(number))
        return std::nullopt;
    int schoolYear = DecimalValue(year);
    const int m = DecimalValue(month);
    // January to March belong to the previous school year, so "2025/02/..." gives "2024".
    if (m >= 1 && m <= 3)
        --schoolYear;
    return DraftRef{number, QString::number(schoolYear)};
}

int RecordPin(const QStringList& recordLines)
{
    for (const RecordValue& v : RecordValues(recordLines)) {
        // Only the first value with tag 1 counts; without one the result is -1.
        if (v.tag == 1)
            return PinOfProtectionValue(v.value);
    }
    return -1;
}

int PinOfProtectionValue(QStringView value)
{
    // "0" gives 0. One positive field gives the PIN, and anything else, such as "12,3", gives -1.
    if (value == u"0")
        return 0;
    const QStringList fields = SplitCommaText(value.toString());
    const int pin = fields.size() == 1 ? DecimalValue(fields.at(0)) : 0;
    return pin > 0 ? pin : -1;
}

bool TypedPinMatches(const QString& typed, int pin)
{
    if (pin <= 0 || typed.isEmpty())
        return false;
    for (QChar c : typed) {
        if (c < u'0' || c > u'9')
            return false;
    }
    qsizetype zeros = 0;
    while (zeros < typed.size() && typed.at(zeros) == u'0')
        ++zeros;
    // Leading zeros are stripped, so "0042" matches 42. An all-zero entry leaves an empty text and
    // never matches.
    return QStringView(typed).mid(zeros) == QString::number(pin);
}

} // namespace carelog
