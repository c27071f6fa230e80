#pragma once
// The school calendar and the reader of the school settings file that the
// roster builder and the health room share.
#include "datatree.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace tavor {

constexpr int kMaxGrades = 14;
constexpr int kMaxClasses = 20;

// The school year of a date: its year, minus 1 from January to March.
int32_t SchoolYearOf(const QDate& date);
// Admission years of grades 1 to 14 (index 0 unused): school year - grade + 1.
std::array<int32_t, kMaxGrades + 1> AdmissionYearsOf(int32_t schoolYear);


// The one parser of the school settings file: six key-value lines, key 1 the
// school name, keys 2 to 5 the combos as "<key>,<selected index>,<text>",
// key 6 the remarks. A line of fewer than 2 fields is skipped, a combo line of
// fewer than 3 fields too, and a later line of a key overrides an earlier one.
// The school set-up reads the key's decimal value (01 counts as 1); the other
// programs compare the key as text.
enum class SchoolKeyMatch { DecimalValue, Text };

struct SchoolFileCombo {
    int32_t index = -1; // the decimal value of field 1
    QString text;       // field 2
};

struct SchoolFileContent {
    std::optional<QString> school;                // field 1 of key 1
    std::optional<SchoolFileCombo> gakunen;       // key 2: grades
    std::optional<SchoolFileCombo> kumi;          // key 3: classes per grade
    std::optional<SchoolFileCombo> gakki;         // key 4: term system
    std::optional<SchoolFileCombo> zigen;         // key 5: period structure
    std::optional<QString> bikou;                 // field 1 of key 6
};

SchoolFileContent ParseSchoolFile(const QStringList& lines, SchoolKeyMatch match);

// What the reader takes from the school settings file. A caption is set only
// when a line with its key was read; the counts stay 0 until read and are
// kept within 0..14 grades and 0..20 classes.
struct SchoolSettings {
    std::optional<QString> school;  // Lschool: field 1 of key 1
    std::optional<QString> gakunen; // Lgakunen: "学年構成：" + field 2 of key 2
    std::optional<QString> kurasu;  // Lkurasu: "クラス構成：" + field 2 of key 3
    std::optional<QString> gakki;   // Lgakki: field 2 of key 4
    std::optional<QString> zigen;   // Lzigen: field 2 of key 5
    std::optional<QString> bikou;   // Lbikou: field 1 of key 6
    int32_t gradeCount = 0;
    int32_t classCount = 0;
};

// Applies the lines of a school settings file, in order (the last line of a
// key wins).
void ApplySchoolSettingsLines(const QStringList& lines, SchoolSettings& settings);
// Reads `\TavorData\ENV\tvsys_school.txt` of the current drive: 0 when the
// file exists and gives the grades and classes, kSchoolSettingsDamaged when it
// exists but does not (empty, garbage, a line of no use; what it holds is
// applied all the same), -1 when it does not exist (nothing changed).
constexpr int kSchoolSettingsDamaged = -2;
int ReadSchoolSettings(SchoolSettings& settings);
// The same file under a data root ("" for the current drive, or "D:"), as the
// staff register reads it.
int ReadSchoolSettings(SchoolSettings& settings, const QString& dataRoot);
// The message that names the damaged school settings file.
QString SchoolSettingsDamagedMessage();

} // namespace tavor
