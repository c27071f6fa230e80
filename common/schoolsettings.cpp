#include "schoolsettings.h"

#include "linefile.h"
#include "textrules.h"
#include "platform/files.h"

#include <algorithm>

namespace tavor {

int32_t SchoolYearOf(const QDate& date)
{
    return date.month() < 4 ? date.year() - 1 : date.year();
}

std::array<int32_t, kMaxGrades + 1> AdmissionYearsOf(int32_t schoolYear)
{
    std::array<int32_t, kMaxGrades + 1> years{};
    for (int grade = 1; grade <= kMaxGrades; ++grade)
        years[grade] = schoolYear - grade + 1;
    return years;
}

void ApplySchoolSettingsLines(const QStringList& lines, SchoolSettings& s)
{
    for (const QString& line : lines) {
        const QStringList f = SplitCommaText(line);
        if (f.size() < 2)
            continue;
        const QString& key = f.at(0);
        const bool three = f.size() >= 3;
        if (key == u"1") {
            s.school = f.at(1);
        } else if (key == u"2") {
            if (three) {
                s.gakunen = QStringLiteral("学年構成：") + f.at(2);
                s.gradeCount = std::clamp<int32_t>(DecimalValue(f.at(2)), 0, kMaxGrades);
            }
        } else if (key == u"3") {
            if (three) {
                s.kurasu = QStringLiteral("クラス構成：") + f.at(2);
                s.classCount = std::clamp<int32_t>(DecimalValue(f.at(2)), 0, kMaxClasses);
            }
        } else if (key == u"4") {
            if (three)
                s.gakki = f.at(2);
        } else if (key == u"5") {
            if (three)
                s.zigen = f.at(2);
        } else if (key == u"6") {
            s.bikou = f.at(1);
        }
    }
}

int ReadSchoolSettings(SchoolSettings& settings)
{
    if (!plat::fileExists(kSchoolSettingsPath))
        return -1;
    LineList list;
    loadLineFile(kSchoolSettingsPath, list);
    ApplySchoolSettingsLines(list.lines, settings);
    return 0;
}

} // namespace tavor
