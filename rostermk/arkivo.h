#pragma once
// Pupils from the other school-records product, Arkivo: one file per pupil
// under <drive>\ARKVSTORE\KASIDASI\S<yy> (yy: the last two digits of the
// admission year), lines "<key>,<value>"; rostermk reads the keys 1 (record
// number), 4 (grade), 5 (class), 6 (seat) and 7 (name). The product's files
// come from Windows: the folders and files are found whatever their letter
// case. Nothing is ever written to the product's drive.
#include "rosterfiles.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace rostermk {

// What a record's lines hold; a key missing from the file stays unset, and
// of several lines with one key the last counts.
struct ArkivoRecord {
    std::optional<QString> recordNumber; // key 1: 1, school number, yy, serial
    std::optional<QString> grade;        // key 4
    std::optional<QString> classNo;      // key 5
    std::optional<QString> seat;         // key 6
    std::optional<QString> name;         // key 7
};
// Whether a line with an empty value counts (the numbered-record import) or
// is passed over (the folder scan).
enum class EmptyValues { Skip, Take };
// Reads the lines of one record file; lines of fewer than two fields are
// passed over.
ArkivoRecord ReadArkivoRecord(const QStringList& lines, EmptyValues empty);

// The two digits yy of an admission year (2019 gives 19).
QString ArkivoYearDigits(int32_t admissionYear);
// <drive>\ARKVSTORE\KASIDASI\S<yy>, as the program names it.
QString ArkivoYearFolder(const QString& drive, int32_t admissionYear);

// The folder scan: every file of the admission year's folder, in name order
// (case ignored); each pupil of `grade` goes into the ID list, which is
// emptied first once the folder is found, and into the list of its class
// unless a class list holds the pupil already (a line with the pupil's ID;
// for a record without an ID, the same line), so that a second scan, or a
// scan after a correction in rostermk, adds nobody twice. 0, or -1 when the folder
// is missing (nothing changed then).
int ImportFromArkivoFolder(const QString& drive, int32_t admissionYear, int grade, RosterWorkspace& ws);

// The school part of a record name: the school number in three digits
// (5 gives 005, 1234 gives 234).
QString ArkivoSchoolPart(const QString& schoolNumberText);
// Serials of the numbered records.
constexpr int kArkivoFirstSerial = 1;
constexpr int kArkivoLastSerial = 1499;
// Told each serial before it is probed; false cancels.
using ArkivoProgress = std::function<bool(int serial)>;
// The numbered-record import: the records 1<school><yy><serial> for the
// serials 1 to 1499, each an import line of the with-ID layout
// (<PupilId>,<grade>,<class>,<seat>,<name>). None when cancelled.
std::optional<QStringList> ReadArkivoRecords(int32_t admissionYear, const QString& drive,
                                             const QString& schoolNumberText, const ArkivoProgress& progress);

} // namespace rostermk
