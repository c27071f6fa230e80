/*
 * Maps dates to school years and turns the school settings file's lines into captions and counts.
 * ReadSchoolSettings checks that the file exists, loads it whole, and applies it by textual key
 * matching through ParseSchoolFile. It then judges the file by the resulting grade and class
 * counts.
 */
#include "schoolsettings.h"

#include "linefile.h"
#include "textrules.h"
#include "platform/files.h"

#include <algorithm>

namespace tavor {

int32_t SchoolYearOf(const QDate& date)
{
    // April starts the year: 2024-03-31 gives 2023, and 2024-04-01 gives 2024.
    return date.month() < 4 ? date.year() - 1 : date.year();
}

std::array<int32_t, kMaxGrades + 1> AdmissionYearsOf(int32_t schoolYear)
{
    std::array<int32_t, kMaxGrades + 1> years{};
    for (int grade = 1; grade <= kMaxGrades; ++grade)
        years[grade] = schoolYear - grade + 1;
    return years;
}

namespace {

int32_t keyOf(const QString& field, SchoolKeyMatch match)
{
    if (match == SchoolKeyMatch::DecimalValue)
        return DecimalValue(field);
    // Text matching accepts only the exact strings "1" to "6", so "01" yields key 0 and its line
    // is skipped.
    for (int32_t key = 1; key <= 6; ++key) {
        if (field == QString::number(key))
            return key;
    }
    return 0;
}

} // namespace

SchoolFileContent ParseSchoolFile(const QStringList& lines, SchoolKeyMatch match)
{
    SchoolFileContent content;
    std::optional<SchoolFileCombo>* combos[] = {&content.gakunen, &content.kumi, &content.gakki,
                                                &content.zigen};
    for (const QString& line : lines) {
        const QStringList f = SplitCommaText(line);
        if (f.size() < 2)
            continue;
        const int32_t key = keyOf(f.at(0), match);
        if (key == 1)
            content.school = f.at(1);
        else if (key == 6)
            content.bikou = f.at(1);
        else if (key >= 2 && key <= 5 && f.size() >= 3)
            *combos[key - 2] = SchoolFileCombo{DecimalValue(f.at(1)), f.at(2)};
    }
    return content;
}

void ApplySchoolSettingsLines(const QStringList& lines, SchoolSettings& s)
{
    const SchoolFileContent content = ParseSchoolFile(lines, SchoolKeyMatch::Text);
    if (content.school)
        s.school = content.school;
    if (content.gakunen) {
        s.gakunen = QStringLiteral("学年構成：") + content.gakunen->text;
        // The count comes from the caption text, not from the combo index, and it is clamped, so a
        // text of value 20 gives 14 grades.
        s.gradeCount = std::clamp<int32_t>(DecimalValue(content.gakunen->text), 0, kMaxGrades);
    }
    if (content.kumi) {
        s.kurasu = QStringLiteral("クラス構成：") + content.kumi->text;
        s.classCount = std::clamp<int32_t>(DecimalValue(content.kumi->text), 0, kMaxClasses);
    }
    if (content.gakki)
        s.gakki = content.gakki->text;
    if (content.zigen)
        s.zigen = content.zigen->text;
    if (content.bikou)
        s.bikou = content.bikou;
}

int ReadSchoolSettings(SchoolSettings& settings)
{
    return ReadSchoolSettings(settings, QString());
}

int ReadSchoolSettings(SchoolSettings& settings, const QString& dataRoot)
{
    const QString path = dataRoot + kSchoolSettingsPath;
    if (!plat::fileExists(path))
        return -1;
    LineList list;
    // A file that exists but cannot be read throws plat::PlatformError out of here.
    loadLineFile(path, list);
    ApplySchoolSettingsLines(list.lines, settings);
    return settings.gradeCount > 0 && settings.classCount > 0 ? 0 : kSchoolSettingsDamaged;
}

QString SchoolSettingsDamagedMessage()
{
    return QStringLiteral("学校設定ファイル %1 が壊れています。学校設定で設定し直して下さい。").arg(kSchoolSettingsPath);
}

} // namespace tavor
