/*
 * Turns staff CSV lines into teacher-list lines of the form number,name, and loads and saves the
 * teacher list at its fixed path.
 */
#include "teacherlist.h"

#include "common/storedfield.h"
#include "common/textrules.h"
#include "platform/files.h"

namespace rostermk {

namespace {
constexpr int kFirstTeacherNumber = 1001;
} // namespace

QStringList BuildSenseiList(const QStringList& csvLines)
{
    QStringList teachers;
    for (const QString& line : csvLines) {
        const QStringList f = tavor::SplitCommaText(line);
        // Lines with fewer than two fields are skipped.
        if (f.size() < 2)
            continue;
        const int32_t number = tavor::DecimalValue(f.at(0));
        // Lines whose first field gives a number below kFirstTeacherNumber are skipped.
        if (number < kFirstTeacherNumber)
            continue;
        const QString& field = f.at(1);
        const qsizetype cut = field.indexOf(QLatin1String("   "));
        // The name ends at the first run of three spaces, so "A   B" keeps only "A"; without such
        // a run the whole field is kept.
        const QString name = cut >= 0 ? field.left(cut) : field;
        teachers << QString::number(number) + u',' + tavor::StoredFieldText(name, tavor::FieldKind::Name);
    }
    return teachers;
}

int LoadSenseiList(tavor::LineList& list)
{
    if (!plat::fileExists(tavor::kTeacherListPath))
        return -1;
    tavor::loadLineFile(tavor::kTeacherListPath, list);
    return 0;
}

bool SaveSenseiList(const tavor::LineList& list)
{
    if (!plat::folderExists(tavor::kSenseiFolder))
        plat::createFolder(tavor::kSenseiFolder);
    tavor::saveLineFile(tavor::kTeacherListPath, list);
    // The result reports whether the file exists after writing, which the store turns into Saved
    // or Missing.
    return plat::fileExists(tavor::kTeacherListPath);
}

} // namespace rostermk
