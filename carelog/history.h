#pragma once
// The school year's history file (rireki_<year>), the draft list
// (kakikake.txt), the record numbers and the record files of a year.
#include "entry.h"

#include "common/linefile.h"

#include <QString>
#include <QStringList>

namespace plat {
class FileLock;
}

namespace carelog {

// The 13 fields of the history line of a visit, joined by "," (unscrambled).
QString BuildRirekiLine(const VisitEntry& e, int number);
// The 8 fields of the draft-list line of a visit.
QString BuildKakikakeLine(const VisitEntry& e, int number);

// The history list keeps its scrambled lines in ascending order of their code
// units (duplicates kept), when loaded and when a line is added.
void InsertHistoryLine(QStringList& history, const QString& scrambledLine);
// The history with the scrambled history line of a visit added.
QStringList AddRirekiLine(const QStringList& history, const VisitEntry& e, int number);

// A plain history line as the history holds it: a record number of four
// digits first, and at least 13 fields (a name or a homeroom text holding a
// comma gives more).
bool IsHistoryLine(QStringView plainLine);
// Whether bytes read of a history file end with a whole line (or hold no
// line): an even size, and a line end last. A read that met another
// terminal's replace, or a client's stale idea of the file's size, is cut.
bool IsWholeHistoryFile(const QByteArray& bytes);
// The history lines (scrambled, as stored, in the file's order) of the bytes
// of a history file: the whole lines that are history lines. A cut part at
// the end, and a line that carries no visit (IsHistoryLine), are left out,
// so the next save of the file leaves them out too; the start-up repair
// gives a finished record whose line that was its line again, the record
// files being the truth.
QStringList HistoryLinesOfBytes(const QByteArray& bytes);
// The bytes of the year's history file, read again while they are not whole
// (see plat::readFile). Throws plat::PlatformError when it cannot be read or
// is missing.
QByteArray ReadHistoryFile(const QString& schoolYear);
// The same into `bytes`, which keep their room for the next read.
void ReadHistoryFile(const QString& schoolYear, QByteArray& bytes);
// The same over `bytes` that hold an earlier content of the file (see
// plat::readFileOver): how many bytes at the start are the same as before.
qsizetype ReadHistoryFileOver(const QString& schoolYear, QByteArray& bytes);
// `bytes`, checked right before they are written as the year's history
// file: the mark, and whole lines that are all history lines, each ended by
// CR LF. Anything else is never written: plat::PlatformError (Write) naming
// the history file.
const QByteArray& CheckedHistoryBytes(const QString& schoolYear, const QByteArray& bytes);
// The same check for the bytes of a history file that were checked (or read
// and found whole history lines) and then had one line put in, `size` bytes
// at `offset`: the line, its line end, and its place at the start of a line.
const QByteArray& CheckedHistoryInsert(const QString& schoolYear, const QByteArray& bytes, qsizetype offset,
                                       qsizetype size);

// Reads the year's history file into `history`, sorted: the number of lines,
// or 0 when the file is missing (`history` unchanged).
int LoadRireki(const QString& schoolYear, QStringList& history);
// Rewrites the whole history file (UTF-16LE with mark) from `history`.
void SaveHistory(const QString& schoolYear, const QStringList& history);
// The same under the history lock: false (file unchanged) when the lock is
// no longer this terminal's.
bool SaveHistoryLocked(const QString& schoolYear, const QStringList& history, plat::FileLock& lock);
// The bytes of the history file holding `history`.
QByteArray HistoryFileBytes(const QStringList& history);

// The visits of a pupil: history lines whose pupil-ID field (field 8) is
// exactly `pupilId`. 0 for an empty ID. Over plain lines, or over the
// scrambled lines of the history list.
int CountPlainVisits(const QStringList& plainLines, const QString& pupilId);
int CountVisits(const QStringList& history, const QString& pupilId);

// The record number of a plain history line: its first field when that is a
// record number written as one (four digits), else 0.
int HistoryLineNumber(QStringView plainLine);

// The highest record number of the year's data folder: numbers are tried
// from 1 upwards, and the search stops at the 51st missing number (or at 9999).
int LastRecordNumber(const QString& schoolYear);
// The highest record number as a terminal keeps it from one reset of the
// entry form to the next: `known` (below 0 at first, when the folder is
// searched by LastRecordNumber) moves past every record file that follows
// it, so a record that this or another terminal wrote since is seen with one
// look per new record and without listing the folder. Returns `known`.
int KeptLastRecordNumber(const QString& schoolYear, int& known);
// The names of the ordinary files of a year's data folder.
QStringList ListKirokuFiles(const QString& schoolYear);
// The names among them that are named as record files (<year>_<number>), in
// the same order: what the record list and the history rebuild read.
QStringList RecordFileNames(const QString& schoolYear);

// Loads the draft list when its file exists: the number of lines, or -1.
int LoadDraftList(tavor::LineList& drafts);
// Rewrites the draft list from `drafts` (its remembered encoding).
void SaveDraftList(const tavor::LineList& drafts);
// The same under the draft-list lock: false (file unchanged) when the lock is
// no longer this terminal's.
bool SaveDraftListLocked(const tavor::LineList& drafts, plat::FileLock& lock);

} // namespace carelog
