#pragma once
// The teacher list: staff CSV lines become the teachers of the teacher combo
// (<StaffNumber>,<name>), kept in \TavorData\SENSEI\sensei.txt.
#include "common/datatree.h"
#include "common/linefile.h"

#include <QString>
#include <QStringList>

namespace rostermk {


// The teachers of staff CSV lines, in file order: every line of at least two
// fields whose staff number (the decimal value of field 0) is 1001 or more,
// as the number's decimal text, a comma and field 1 cut before its first run
// of three ASCII blanks, a blank within it taken as the full-width blank of
// stored names.
QStringList BuildSenseiList(const QStringList& csvLines);

// Loads the teacher list into `list` (which remembers its encoding): 0, or -1
// when the file is missing (the list is then unchanged).
int LoadSenseiList(tavor::LineList& list);
// Creates the SENSEI folder when missing and writes the list in the encoding
// of its last load. True when the file exists afterwards; throws
// plat::PlatformError when the folder or the file cannot be written.
bool SaveSenseiList(const tavor::LineList& list);

} // namespace rostermk
