#pragma once
// The local terminal file C:\Tavor\ENV\tvsys_tanmatu.txt: which drive holds
// the data (line 1) and this computer's terminal number (line 2). termset
// writes it; campuscfg and staffreg read it with LoadTanmatuInfo.
#include "datatree.h"
#include "linefile.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tavor {


// What the lines of a terminal file say. Lines that do not split into exactly
// two fields, and keys other than "1" and "2", are skipped; a later line with
// the same key overrides an earlier one.
struct TanmatuLines {
    std::optional<QString> drive;      // field 1 of line 1: "0" for no drive letter, else the letter
    std::optional<QString> namedDrive; // field 1 of the last line 1 that names a drive (not "0")
    std::optional<QString> number; // field 1 of line 2: the terminal number as written
};
TanmatuLines ParseTanmatuLines(const QStringList& lines);

// The data root of a line 1 drive field: empty for "0", else the letter and a
// colon. An empty field (a line "1," alone) also gives the empty root rather
// than a lone colon.
QString DataRootOfDrive(const QString& drive);

// What campuscfg and staffreg take from the terminal file.
struct TanmatuInfo {
    QString dataRoot;              // put before every \TavorData\ path
    std::optional<QString> number; // the terminal number, when line 2 was read
    // "端末番号：" and the number; empty while no number was read.
    QString numberLabel() const;
};

// Reads the terminal file through `work` (the caller's general work list,
// which then remembers the file's encoding): 0 when it exists, -1 when it does
// not (nothing changed). Only what the file holds is changed in `info`.
int LoadTanmatuInfo(TanmatuInfo& info, LineList& work);
int LoadTanmatuInfo(TanmatuInfo& info);

} // namespace tavor
