#include "pupilimport.h"

#include "common/textrules.h"

namespace rostermk {

namespace {

struct Pupil {
    QString id;
    QString grade; // as written in the file
    int32_t classNo = 0;
    int32_t seat = 0;
    QString name;
};

// <grade><class in two digits><seat in two digits>
QString rosterKey(const Pupil& p)
{
    return p.grade + tavor::TwoDigits(p.classNo) + tavor::TwoDigits(p.seat);
}

// The four-digit serial of the n-th pupil of an import without IDs.
QString serialText(int n) { return QString::number(qint64(n) + 10000).mid(1, 4); }

} // namespace

int ImportSeitoCsv(const QStringList& csvLines, const PupilImport& import, RosterWorkspace& ws)
{
    const bool withIds = import.layout == CsvLayout::WithIds;
    const int first = withIds ? 1 : 0; // field of the grade
    const QString prefix = QString::number(import.admissionYear);
    int serial = 1;
    for (const QString& line : csvLines) {
        const QStringList f = tavor::SplitCommaText(line);
        if (f.size() < first + 4 || tavor::DecimalValue(f.at(first)) != import.grade)
            continue;
        Pupil p;
        p.grade = f.at(first);
        p.classNo = tavor::DecimalValue(f.at(first + 1));
        p.seat = tavor::DecimalValue(f.at(first + 2));
        p.name = f.at(first + 3);
        p.id = withIds ? f.at(0) : prefix + serialText(serial++);
        ws.addPupil(p.classNo, rosterKey(p), p.name, p.id);
    }
    return 0;
}

} // namespace rostermk
