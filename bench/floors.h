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
// `line` appended in place to the host file `hostPath`: the file opened, the
// line written at its end, fsynced, closed.
void AppendSynced(const QString& hostPath, const QByteArray& line);
// The last line of `bytes`, its line end included.
QByteArray LastLine(const QByteArray& bytes);

// The least a registration's own writes can cost: a record file of the
// same bytes as a record written atomically into the record folder (under a
// hidden name, which the program's listings pass over, taken away after each
// time untimed), and the history's last line appended and synced to a copy
// of the history beside it (which grows by a line each time, as the history
// does, and is removed at the end).
class RegistrationFloor {
public:
    RegistrationFloor(const QString& hostRecord, const QString& hostHistory);
    ~RegistrationFloor();
    RegistrationFloor(const RegistrationFloor&) = delete;
    RegistrationFloor& operator=(const RegistrationFloor&) = delete;
    // Milliseconds of one registration's writes.
    double once();

private:
    QString recordPath_;
    QByteArray record_;
    QString historyCopy_;
    QByteArray line_;
};

// The ordinary files of a host folder, listed, then each opened, read whole
// and closed, shared out by turns among as many threads as carelog reads
// records with (the calling one and the rest from Qt's global pool): the
// bytes read.
qint64 ReadEachFile(const QString& hostFolder);
// The same files read by `cat` in a shell, its output dropped.
void CatEachFile(const QString& hostFolder);
// One pass over `lines`: how often `needle` occurs.
qsizetype CountInLines(const QStringList& lines, const QString& needle);

} // namespace bench
