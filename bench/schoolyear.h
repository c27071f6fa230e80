#pragma once
// A school year of the health room written with the suite's own writers: the
// school settings, the period table, the users file, the rosters of every
// class, and the visit records, history files and draft list of the current
// year and the two before it.
#include "carelog/entry.h"

#include <QDate>
#include <QString>

namespace bench {

struct YearSize {
    int grades = 3;
    int classes = 20;   // per grade
    int seats = 35;     // per class
    int current = 9999; // records of the current year once the benchmark has registered its visits
    int drafts = 100;   // of them, drafts
    int previous = 9999;
    int twoBack = 1001;
    int pupils() const { return grades * classes * seats; }
};

YearSize FullSize();
YearSize SmallSize();

// The pupil `index` (0 .. pupils - 1) of school year `schoolYear`.
struct Pupil {
    QString rosterKey; // 5 digits: grade, class, seat
    QString pupilId;   // 8 digits: admission year and a serial
    QString name;
    QString tannin;    // homeroom text: staff number,name
};
Pupil PupilAt(const YearSize& size, int schoolYear, int index);

// The visit of record `number` of `schoolYear` (one of `count` spread over
// the year), as the entry form would hold it.
carelog::VisitEntry VisitOf(const YearSize& size, int schoolYear, int number, int count);

// Writes everything for the date `today` into the current drives folder;
// the current year gets `size.current - reserved` records, leaving
// `reserved` numbers for the visits the benchmark registers.
void WriteSchoolYear(const YearSize& size, const QDate& today, int reserved);

} // namespace bench
