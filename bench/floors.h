#pragma once
// The floors: the least the same work can cost, written here with plain
// system calls and Qt's containers, never with the program's own code.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bench {

// The whole content of a host file: open, read, close.
QByteArray ReadWhole(const QString& hostPath);
// One atomic write of `bytes` as the host file `hostPath`: a new temporary
// file beside it, written, fsynced and closed, renamed over it, and the
// folder fsynced.
void WriteAtomic(const QString& hostPath, const QByteArray& bytes);
// The ordinary files of a host folder, listed, each opened, read whole and
// closed in turn: the bytes read.
qint64 ReadEachFile(const QString& hostFolder);
// The same files read by `cat` in a shell, its output dropped.
void CatEachFile(const QString& hostFolder);
// One pass over `lines`: how often `needle` occurs.
qsizetype CountInLines(const QStringList& lines, const QString& needle);

} // namespace bench
