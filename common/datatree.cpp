/*
 * Builds the suite's Windows-form paths by joining the folder constants with a school year, grade,
 * class or record number, and reads record numbers back out of file names. Every path is put
 * together with backslashes, and nothing here touches the disk.
 */
#include "datatree.h"

namespace tavor {

QString SyozokuListPath(int list)
{
    return kEnvFolder + QStringLiteral("\\tvsys_syokuin_syozoku") + QString::number(list) + QStringLiteral(".txt");
}

QString TanninListPath(const QString& schoolYear, int grade)
{
    return kSenseiFolder + u'\\' + schoolYear + QStringLiteral("_担任一覧_") + QString::number(grade);
}

QString SeitoYearFolder(const QString& schoolYear)
{
    return kSeitoFolder + u'\\' + schoolYear;
}

QString ClassRosterPath(const QString& schoolYear, int grade, int classNo)
{
    // The class code packs grade and class as grade × 100 + class: grade 2, class 3 gives
    // SEITO_203.
    return SeitoYearFolder(schoolYear) + QStringLiteral("\\SEITO_") + QString::number(grade * 100 + classNo);
}

QString PupilIdListPath(const QString& schoolYear, int grade)
{
    return SeitoYearFolder(schoolYear) + QStringLiteral("\\SEITO_ID_") + QString::number(grade);
}

bool ValidRecordNumber(int number)
{
    return number >= 1 && number <= kMaxRecordNumber;
}

QString RecordNumberText(int number)
{
    // Adding 10000 and dropping the first digit pads to four: 12 gives 10012, then "0012". The
    // qint64 keeps INT_MAX from overflowing, and 10000 gives "20000", then "0000".
    return QString::number(qint64(number) + 10000).mid(1, 4);
}

QString RecordFolder(const QString& schoolYear)
{
    return kRecordRoot + u'\\' + schoolYear;
}

QString RecordFileName(const QString& schoolYear, int number)
{
    return schoolYear + u'_' + RecordNumberText(number);
}

namespace {

// "<year>_" and four digits, looked at in place: in a name as the program
// holds it, or as the folder gives it (bytes, of which only ASCII can match).
template <typename Name>
int recordNumberIn(const QString& schoolYear, Name name)
{
    // Year plus the underscore: a year "2024" makes the prefix 5, so a name must be exactly 9
    // characters long.
    const qsizetype prefix = schoolYear.size() + 1;
    if (name.size() != prefix + 4 || !name.startsWith(schoolYear) || QChar(name.at(prefix - 1)) != u'_')
        return 0;
    int number = 0;
    for (qsizetype i = prefix; i < name.size(); ++i) {
        // QChar accepts both a QChar and a Latin-1 character, so one loop serves both overloads; a
        // byte above ASCII never falls between '0' and '9'.
        const char16_t c = QChar(name.at(i)).unicode();
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c - u'0');
    }
    // "0000" parses to 0 and fails the range check, so it counts as no record file.
    return ValidRecordNumber(number) ? number : 0;
}

} // namespace

int RecordNumberOfFileName(const QString& schoolYear, const QString& name)
{
    return recordNumberIn(schoolYear, QStringView(name));
}

int RecordNumberOfFileName(const QString& schoolYear, QLatin1StringView name)
{
    return recordNumberIn(schoolYear, name);
}

QString RecordPath(const QString& schoolYear, int number)
{
    return RecordFolder(schoolYear) + u'\\' + RecordFileName(schoolYear, number);
}

QString RirekiPath(const QString& schoolYear)
{
    // Built from its own literal path rather than from kRecordRoot.
    return QStringLiteral("\\TavorData\\HOKENSITU\\rireki\\rireki_") + schoolYear;
}

QString RirekiLockPath(const QString& schoolYear)
{
    return RirekiPath(schoolYear) + QStringLiteral(".lock");
}

} // namespace tavor
