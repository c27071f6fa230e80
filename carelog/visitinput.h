#pragma once
// Rules of the entry form's input that the handlers apply before they act:
// typed visit times, the record PIN, the designated day, the history
// search's dates, the draft-list line and a record's protection line.
#include "calendar.h"
#include "entry.h"
#include "zigen.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace carelog {

// A typed visit time: as ParseTypedTime, and only 00:00 to 23:59.
std::optional<TypedTime> ParseVisitTime(const QString& text);
// True when a time edit shows the time that it carries as its value.
bool TimeTextAgrees(const QString& text, int32_t minutes);

// Registration refuses a visit that would read back changed: an injury date
// that is not a real date written yyyy/mm/dd, or that lies outside the visit's
// school year (the record keeps only its day of the school year), an injury
// time that is not a time of the day written hh:mm. The message names the
// field; empty when the visit can be stored.
inline const QString kBadInjuryDayMessage = QStringLiteral("発生日が不正です！（yyyy/mm/dd）");
inline const QString kInjuryDayOutsideYearMessage =
    QStringLiteral("発生日は、利用日と同じ年度（4月1日～3月31日）の日付で入力して下さい！");
inline const QString kBadInjuryTimeMessage = QStringLiteral("発生時刻が不正です！（hh:mm、00:00～23:59）");
QString StorageProblem(const VisitEntry& e);

// A typed pupil key: five (RosterKey) or eight (PupilId) ASCII digits.
bool ValidPupilKey(const QString& key);
inline const QString kBadPupilKeyMessage =
    QStringLiteral("年組席番号（５桁）または学籍番号（８桁）を半角数字で入力して下さい！");

// A visit names one pupil: the pupil field holds the key by which the pupil
// the visit shows was looked up (or the opened record's pupil ID), or the
// field and the pupil are both empty. Registration refuses a visit whose
// field was changed since its pupil was taken.
bool PupilAgrees(const VisitEntry& e);
inline const QString kPupilNotTakenMessage =
    QStringLiteral("生徒ID欄の番号で生徒が呼び出されていません！\n"
                   "年組席番号または学籍番号を入力して、エンターキーを押して下さい。");
// Forgets the pupil of the visit: the record's pupil ID, grade, class, seat,
// name, roster key, homeroom teacher and visit count are as after a reset;
// the field itself and the rest of the visit stay.
void ForgetPupil(VisitEntry& e);

// The PIN of a protected record: one to four ASCII digits, value above 0.
bool ValidSecuPin(const QString& pin);

// A real date written YYYYMMDD (the history search's date edits).
std::optional<QDate> DateOfCode(const QString& code);

// The designated day of the designated-date input: a real date written
// yyyy/MM/dd (or yyyy/M/d), in the current school year and not after today.
struct DesignatedDay {
    QString code;         // YYYYMMDD
    int32_t dayNumber = 0;
    int32_t weekday = 0;
    QString weekText;     // yyyy/MM/dd(曜)
};
std::optional<DesignatedDay> ParseDesignatedDay(const QString& text, const Today& today);

// Where the record of a draft-list line lies: its number and the school year
// of its visit date ("2019年06月06日" -> 2019; January to March belong to the
// year before). None for a line of fewer than 5 fields or without a usable
// number or date.
struct DraftRef {
    int number = 0;
    QString schoolYear;
};
constexpr int kDraftLineMinFields = 5;
int DraftLineFieldCount(const QString& line);
std::optional<DraftRef> DraftRefOf(const QString& line);

// The protection of a record from its record lines: 0 when line 1 is "1,0",
// the PIN when it is a value above 0, and -1 for anything else (a missing or
// unusable protection line).
int RecordPin(const QStringList& recordLines);
// The same for the value of the record's first line 1.
int PinOfProtectionValue(QStringView value);
// Whether a typed PIN opens a record protected by `pin` (above 0): the typed
// text is ASCII digits only, and leading zeros aside, the digits of `pin`.
// So 0123 and 123 open the PIN 123; "123abc", " 123", "+123" and a number
// that only wraps round to 123 do not.
bool TypedPinMatches(const QString& typed, int pin);

} // namespace carelog
