/*
 * Builds the file paths of the health room's data from the school year, grade, class and record
 * number. Each is a backslash path joined from fixed folder names.
 */
#include "datapaths.h"

namespace carelog {

bool ValidRecordNumber(int number)
{
    return number >= 1 && number <= kMaxRecordNumber;
}

QString RecordNumberText(int number)
{
    // Adding 10000 gives at least five digits before the leading 1 is cut: 12 gives "10012" and
    // then "0012".
    return QString::number(number + 10000).mid(1, 4);
}

QString TanninListPath(const QString& schoolYear, const QString& grade)
{
    return QStringLiteral("\\TavorData\\SENSEI\\") + schoolYear + QStringLiteral("_担任一覧_") + grade;
}

QString SeitoRosterPath(const QString& schoolYear, const QString& gradeAndClass)
{
    return QStringLiteral("\\TavorData\\SEITO\\") + schoolYear + QStringLiteral("\\SEITO_") + gradeAndClass;
}

QString SeitoIdListPath(const QString& schoolYear, int grade)
{
    return QStringLiteral("\\TavorData\\SEITO\\") + schoolYear + QStringLiteral("\\SEITO_ID_")
           + QString::number(grade);
}

QString RecordFolder(const QString& schoolYear)
{
    return kRecordRoot + schoolYear;
}

QString RecordPath(const QString& schoolYear, int number)
{
    // For year "2024" and number 12 the result is \TavorData\HOKENSITU\data\2024\2024_0012.
    // kRecordRoot already ends in a backslash, so RecordFolder appends the year alone.
    return RecordFolder(schoolYear) + u'\\' + schoolYear + u'_' + RecordNumberText(number);
}

QString RirekiPath(const QString& schoolYear)
{
    return QStringLiteral("\\TavorData\\HOKENSITU\\rireki\\rireki_") + schoolYear;
}

} // namespace carelog
