#pragma once
// The history list of a school year as a terminal holds it: the lines of the
// shared history file, scrambled and sorted as stored, with the same lines
// unscrambled for the search and the visit count. Other terminals change the
// file; the list is brought up to date from it whenever it is used, and reads
// it again only when the file's stamp (identity, size, times) has changed.
#include "platform/files.h"
#include "platform/filestamp.h"

namespace plat {
class FileLock;
}

#include <QString>
#include <QStringList>

namespace carelog {

class HistoryList {
public:
    HistoryList() = default;
    explicit HistoryList(QString schoolYear);

    const QString& schoolYear() const { return year_; }
    // Reads the file again when it has changed since this list last read or
    // wrote it; a missing file gives an empty list. True when the lines were
    // read again. Throws plat::PlatformError when the file cannot be read
    // (the list stays as it was).
    bool refresh();
    // Puts the scrambled history line of record `number` at its sorted
    // place, in place of any earlier line of that record; the file is not
    // written.
    void put(int number, const QString& scrambledLine);
    // Rewrites the whole file from the list under the history lock `lock`
    // (see SaveHistoryLocked) and remembers the stamp of what it wrote. False
    // when the lock was lost. Throws plat::PlatformError.
    bool saveLocked(plat::FileLock& lock);
    // Creates the new record file `recordPath` and rewrites the whole file
    // from the list as one step under the history lock `lock` (see
    // plat::createThenReplaceLocked), and remembers the stamp of what it
    // wrote when both were written. Throws plat::PlatformError.
    plat::CreateResult saveWithNewRecordLocked(const QString& recordPath, const QByteArray& recordBytes,
                                               plat::FileLock& lock);

    // Scrambled, in ascending order of their code units, as in the file.
    const QStringList& lines() const { return lines_; }
    // The same lines unscrambled, in the same order.
    const QStringList& plain() const { return plain_; }
    qsizetype size() const { return lines_.size(); }
    bool isEmpty() const { return lines_.isEmpty(); }

private:
    QString year_;
    QStringList lines_;
    QStringList plain_;
    std::optional<plat::FileStamp> stamp_; // none: no file
};

} // namespace carelog
