#pragma once
// The shared data tree and the local files: every path that a program of the
// suite reads or writes, each under one name. Paths are the suite's own
// Windows-form paths; plat::hostPath() turns them into host paths at the
// moment of I/O.
//
// A path beginning with a backslash lies on the root of the current drive.
// termset, campuscfg and staffreg put their data root ("" or "D:") before the
// paths of \TavorData\ENV that they use; rostermk and carelog always use the
// current drive.
#include <QString>

namespace tavor {

// ---- this computer's own files (drive C:)
inline const QString kLocalTavorFolder = QStringLiteral("C:\\Tavor");
inline const QString kLocalEnvFolder = QStringLiteral("C:\\Tavor\\ENV");
// The terminal file: data-drive choice and terminal number.
inline const QString kTanmatuPath = QStringLiteral("C:\\Tavor\\ENV\\tvsys_tanmatu.txt");
// carelog's print hand-over file and its folder.
inline const QString kPrintFolder = QStringLiteral("C:\\TavorTmp");
inline const QString kPrintHandOverPath = QStringLiteral("C:\\TavorTmp\\tavorHokenkiroku.$$$");

// ---- the program folder of the data drive
inline const QString kProgramFolder = QStringLiteral("\\Tavor\\Bin");

// ---- \TavorData\ENV: terminals, school, staff, periods
inline const QString kTavorDataFolder = QStringLiteral("\\TavorData");
inline const QString kEnvFolder = QStringLiteral("\\TavorData\\ENV");
inline const QString kTanmatuRegistryPath = QStringLiteral("\\TavorData\\ENV\\tanmatuList.txt");
inline const QString kSchoolSettingsPath = QStringLiteral("\\TavorData\\ENV\\tvsys_school.txt");
inline const QString kStaffPath = QStringLiteral("\\TavorData\\ENV\\tvuser.txt");
inline const QString kZigenPath = QStringLiteral("\\TavorData\\ENV\\tvsys_zigenkubun.txt");
// The affiliation lists 1 (subjects) and 2 (duties):
// \TavorData\ENV\tvsys_syokuin_syozoku<list>.txt
QString SyozokuListPath(int list);

// ---- \TavorData\SENSEI: teachers and homeroom teachers
inline const QString kSenseiFolder = QStringLiteral("\\TavorData\\SENSEI");
inline const QString kTeacherListPath = QStringLiteral("\\TavorData\\SENSEI\\sensei.txt");
// \TavorData\SENSEI\<year>_担任一覧_<grade>
QString TanninListPath(const QString& schoolYear, int grade);

// ---- \TavorData\SEITO: rosters and pupil-ID lists of a school year
inline const QString kSeitoFolder = QStringLiteral("\\TavorData\\SEITO");
// \TavorData\SEITO\<year>
QString SeitoYearFolder(const QString& schoolYear);
// \TavorData\SEITO\<year>\SEITO_<grade × 100 + class>
QString ClassRosterPath(const QString& schoolYear, int grade, int classNo);
// \TavorData\SEITO\<year>\SEITO_ID_<grade>
QString PupilIdListPath(const QString& schoolYear, int grade);

// ---- \TavorData\HOKENSITU: the health room
inline const QString kHokenUserPath = QStringLiteral("\\TavorData\\HOKENSITU\\env\\tvhoken_user.txt");
// The lock beside the users file, which the settings dialog's save takes.
inline const QString kHokenUserLockPath = QStringLiteral("\\TavorData\\HOKENSITU\\env\\tvhoken_user.lock");
inline const QString kRecordRoot = QStringLiteral("\\TavorData\\HOKENSITU\\data");
inline const QString kKakikakePath = QStringLiteral("\\TavorData\\HOKENSITU\\data\\kakikake.txt");
inline const QString kKakikakeLockPath = QStringLiteral("\\TavorData\\HOKENSITU\\data\\kakikake.lock");
// Record numbers run from 1 to 9999: a record file's name holds four digits.
constexpr int kMaxRecordNumber = 9999;
bool ValidRecordNumber(int number);
// The four digits of a record number (12 gives 0012). Safe for any int (a
// damaged line's number field may hold a huge one): check ValidRecordNumber
// before using the number.
QString RecordNumberText(int number);
// \TavorData\HOKENSITU\data\<year>
QString RecordFolder(const QString& schoolYear);
// The name of a record file in its folder: <year>_<number>
QString RecordFileName(const QString& schoolYear, int number);
// The record number that a file name of the year's folder names as a record
// file (<year>_ and four digits of a valid number); 0 for any other name.
int RecordNumberOfFileName(const QString& schoolYear, const QString& name);
// The same for a name's bytes as the folder lists them.
int RecordNumberOfFileName(const QString& schoolYear, QLatin1StringView name);
// \TavorData\HOKENSITU\data\<year>\<year>_<number>
QString RecordPath(const QString& schoolYear, int number);
// \TavorData\HOKENSITU\rireki\rireki_<year>
QString RirekiPath(const QString& schoolYear);
// The lock beside the history file: \TavorData\HOKENSITU\rireki\rireki_<year>.lock
QString RirekiLockPath(const QString& schoolYear);

} // namespace tavor
