#pragma once
// Conversions between the stored forms of times and dates in a visit record
// (minutes, day numbers) and their shown forms (HH:MM, MM/DD).
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace carelog {

QString TimeToMinutes(const QString& time);
QString MinutesToTime(QStringView minutes);
QString DateToDayNumber(const QString& date);
QString DayNumberToDate(QStringView dayNumber);

// A time cell of the period grid in minutes: the hours are the decimal value
// of the text; the separator is the first of ":", ";", "/" and "," that
// occurs in it, and the minutes are the decimal value of the two characters
// after it (none without a separator). No range is tested.
int32_t ZigenCellMinutes(const QString& cell);
// The cell as a time of the day (00:00 to 23:59): hour digits, and after a
// separator one or two minute digits, nothing else but surrounding blanks.
// Its minutes by ZigenCellMinutes, or none.
std::optional<int32_t> ZigenTimeOfDay(const QString& cell);

} // namespace carelog
