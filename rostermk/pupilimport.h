#pragma once
// Pupils of one grade from the lines of a pupil CSV file into the roster
// workspace: each pupil goes into the class list of its class (classes 1 to
// 20) and into the grade's pupil-ID list.
#include "rosterfiles.h"

#include <QStringList>
#include <cstdint>

namespace rostermk {

enum class CsvLayout {
    WithIds,    // PupilId, grade, class, seat, name
    WithoutIds, // grade, class, seat, name; IDs numbered from the admission year
};

struct PupilImport {
    int grade = 0;              // the chosen grade
    int32_t admissionYear = 0;  // of the chosen grade
    CsvLayout layout = CsvLayout::WithIds;
};

// Appends the pupils of the chosen grade; lines of other grades and short
// lines are skipped. Returns 0.
int ImportSeitoCsv(const QStringList& csvLines, const PupilImport& import, RosterWorkspace& ws);

} // namespace rostermk
