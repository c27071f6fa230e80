#pragma once
// Drive letters and Windows-style paths on a Linux host.
//
// The programs keep the paths of the Windows suite (C:\Tavor\ENV\...,
// \TavorData\..., D:\TavorData\...). hostPath() is the one place where such a
// path becomes a host path:
//   X:\a\b   -> <drives folder>/X/a/b         (the drive letter's folder)
//   \a\b     -> <current drive root>/a/b      (the drive of the current folder)
//   /a/b     -> unchanged                     (already a host path, e.g. from a file dialog)
//   a\b      -> relative to the current folder
// "." and ".." are resolved, and ".." never climbs above the drive's root, so
// a Windows-style path, whatever a file holds, stays on its drive.
// The drives folder is $TAVOR_DRIVES, or ~/.local/share/tavor/drives.
#include <QString>
#include <QStringList>

namespace plat {

QString drivesFolder();
// Folder of drive letter `letter` (case-insensitive); empty when there is none.
QString driveFolder(QChar letter);
// Drive letters of the drives folder, upper-case, in order ("C", "D", ...).
QStringList driveLetters();
// Root of the drive that holds the current folder: the drive folder that
// contains it, else the mount point of the current folder.
QString currentDriveRoot();
// Letter of the current drive, or an empty string when the current folder lies
// in no drive folder.
QString currentDriveLetter();

QString hostPath(const QString& path);
// The form in which the user knows a path, for messages: a host path inside a
// drive's folder (or the folder a drive links to) as X:\a\b, one under the
// root of the current drive when that is a mounted share as \a\b; a path in
// Windows form, and any other host path, as it stands.
QString windowsPath(const QString& path);

QString currentFolder();
bool setCurrentFolder(const QString& hostFolder);

} // namespace plat
