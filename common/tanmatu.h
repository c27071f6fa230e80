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
    std::optional<QString> namedDrive; // field 1 of the last line 1 that names a drive letter
    std::optional<QString> number; // field 1 of line 2: the terminal number as written
};
TanmatuLines ParseTanmatuLines(const QStringList& lines);

// A drive field names a drive only as a single letter A to Z (either case).
bool IsDriveLetter(const QString& drive);
// True for a line 1 drive field that is neither "0" nor a drive letter (a
// path, an empty field, ...): it is read as no drive letter.
bool IsBadDriveField(const QString& drive);
// The data root of a line 1 drive field: the letter and a colon for a drive
// letter, else empty (the current drive), so a file can never point the
// programs at another folder.
QString DataRootOfDrive(const QString& drive);
// The message that says a terminal file's drive field is no drive letter.
QString BadDriveMessage(const QString& drive);
// The same, for a program that then works on the current drive.
QString BadDriveCurrentDriveMessage(const QString& drive);

// What campuscfg and staffreg take from the terminal file.
struct TanmatuInfo {
    QString dataRoot;              // put before every \TavorData\ path
    std::optional<QString> number; // the terminal number, when line 2 was read
    std::optional<QString> badDrive; // a drive field that is no drive letter, as read
    // "端末番号：" and the number; empty while no number was read.
    QString numberLabel() const;
};

// Reads the terminal file through `work` (the caller's general work list,
// which then remembers the file's encoding): 0 when it exists, -1 when it does
// not (nothing changed). Only what the file holds is changed in `info`.
int LoadTanmatuInfo(TanmatuInfo& info, LineList& work);
int LoadTanmatuInfo(TanmatuInfo& info);

} // namespace tavor
