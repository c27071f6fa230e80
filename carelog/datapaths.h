#pragma once
// Where the health room's files lie. Every path begins with a backslash and
// resolves against the root of the current drive.
#include <QString>

namespace carelog {

inline const QString kHokenUserPath = QStringLiteral("\\TavorData\\HOKENSITU\\env\\tvhoken_user.txt");
inline const QString kZigenPath = QStringLiteral("\\TavorData\\ENV\\tvsys_zigenkubun.txt");
inline const QString kKakikakePath = QStringLiteral("\\TavorData\\HOKENSITU\\data\\kakikake.txt");
inline const QString kRecordRoot = QStringLiteral("\\TavorData\\HOKENSITU\\data\\");

// Record numbers run from 1 to 9999: a file name holds four digits.
constexpr int kMaxRecordNumber = 9999;
bool ValidRecordNumber(int number);
// The four digits of a record number (12 gives 0012).
QString RecordNumberText(int number);

// \TavorData\SENSEI\<year>_担任一覧_<grade>
QString TanninListPath(const QString& schoolYear, const QString& grade);
// \TavorData\SEITO\<year>\SEITO_<grade><class>
QString SeitoRosterPath(const QString& schoolYear, const QString& gradeAndClass);
// \TavorData\SEITO\<year>\SEITO_ID_<grade>
QString SeitoIdListPath(const QString& schoolYear, int grade);
// \TavorData\HOKENSITU\data\<year>
QString RecordFolder(const QString& schoolYear);
// \TavorData\HOKENSITU\data\<year>\<year>_<number>
QString RecordPath(const QString& schoolYear, int number);
// \TavorData\HOKENSITU\rireki\rireki_<year>
QString RirekiPath(const QString& schoolYear);

} // namespace carelog
