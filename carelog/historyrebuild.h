#pragma once
// The rebuild of a school year's history file from that year's record files.
#include "kiroku.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace carelog {

// The 13 fields of a record's history line, joined by "," (unscrambled).
// The homeroom teacher (field 11) is HomeroomText: the staff number, ":" and
// the name of a line 7 of three fields, and field 1 as it stands of a line
// of two, such as the "1003:高橋　健" that a visit opened and registered
// again writes back.
QString RebuildHistoryLine(const KirokuValues& v);

enum class RebuildResult {
    Done,
    NoYear,    // the year text is empty
    BadYear,   // the year text is not four digits
    NoFolder,  // the year has no data folder
    NoRecords, // the data folder holds no record file
    Busy,      // another terminal held the history lock too long
    Cancelled, // the nurse stopped the reading; nothing was written
};
struct Rebuilt {
    RebuildResult result = RebuildResult::Done;
    QStringList history; // the scrambled lines written, in folder order
};

// Reads every record file of the year (RecordFileNames; reporting
// `progress`(done, total);
// false from it cancels: Cancelled, nothing written) and, under the history
// lock that registration takes, replaces the history file atomically: one
// line for each finished record, in folder order. When a file was saved into
// the record folder or the history was written while it read, the folder is
// read once more under the lock, for what was added or changed meanwhile.
// Throws plat::PlatformError when a file cannot be read or written.
Rebuilt RebuildHistory(const QString& schoolYear, KirokuCache& cache,
                      const std::function<bool(int done, int total)>& progress = {});

// The message of a refusal or of the rebuilt file.
QString RebuildMessage(RebuildResult result, const QString& schoolYear);

} // namespace carelog
