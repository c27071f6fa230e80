#pragma once
// Conversions between the stored forms of times and dates in a visit record
// (minutes, day numbers) and their shown forms (HH:MM, MM/DD).
#include <QString>

namespace carelog {

QString TimeToMinutes(const QString& time);
QString MinutesToTime(const QString& minutes);
QString DateToDayNumber(const QString& date);
QString DayNumberToDate(const QString& dayNumber);

} // namespace carelog
