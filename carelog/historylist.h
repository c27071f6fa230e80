#pragma once
// The history list of a school year as a terminal holds it: the lines of the
// shared history file, scrambled and sorted as stored, with the same lines
// unscrambled for the search and the visit count. Other terminals change the
// file; the list is brought up to date from it whenever it is used, and reads
// it again only when the file's stamp (identity, size, times) has changed.
// Then only the lines that changed are decoded: the file is sorted by record
// number, so another terminal's new visit normally changes only its end.
#include "platform/files.h"
#include "platform/filestamp.h"

namespace plat {
class FileLock;
}

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace carelog {

class HistoryList {
public:
    HistoryList() = default;
    explicit HistoryList(QString schoolYear);

    const QString& schoolYear() const { return year_; }
    // Reads the file again when it has changed since this list last read or
    // wrote it; a missing file gives an empty list. True when the lines were
    // read again. The lines the file still holds as the list last knew it
    // are kept, and only the others decoded. Throws plat::PlatformError when
    // the file cannot be read (the list stays as it was).
    bool refresh();
    // The same under the history lock, where what is written next starts
    // from what is read: decided by the stamp of the file opened now, which
    // a share's kernel client revalidates at the open (a FUSE client's
    // answer is confirmed again before anything is added to the file).
    bool refreshLocked();
    // Under the history lock: the file read again whole, whatever the list
    // knew of it (the lines it shares with the known ones are still decoded
    // only once).
    void rereadLocked();
    // Takes nothing as known of the file any longer: the next refresh reads
    // it whole.
    void forget();
    // Puts the scrambled history line of record `number` at its sorted
    // place, in place of any earlier line of that record; the file is not
    // written.
    void put(int number, const QString& scrambledLine);
    // Rewrites the whole file from the list under the history lock `lock`
    // (see plat::writeFileAtomicLocked) and remembers the stamp of what it
    // wrote. False when the lock was lost. Throws plat::PlatformError (of
    // kind Unconfirmed once the file is written).
    bool saveLocked(plat::FileLock& lock);
    // Creates the new record file `recordPath` and writes the file with the
    // scrambled line of record `number` put in (as `put` does) as one step
    // under the history lock `lock`. The file is first brought up to date
    // (refreshLocked). A line that goes after every other is added at the
    // file's end (see plat::createThenAppendLocked), once its end is
    // confirmed to be where the list knows it; a file that ends otherwise is
    // read again whole and the line put into what it now holds. A line that
    // goes elsewhere is written with the whole file (see
    // plat::createThenReplaceLocked), read again whole first. Nothing is ever
    // written from bytes not confirmed against the file as it stands.
    // Only when both were written (also when the disk did not confirm them:
    // PlatformError of kind Unconfirmed) does the list take the line in;
    // otherwise it stays as it was. After a whole write it remembers the
    // stamp of what it wrote; after a line added at the end, only where the
    // file's status is its own (see plat::stampIsFirstHand), else the next
    // refresh reads the file.
    // Throws plat::PlatformError (EndUnknown: the record stays, and the
    // list knows nothing of the file any longer).
    plat::CreateResult saveWithNewRecordLocked(int number, const QString& scrambledLine, const QString& recordPath,
                                               const QByteArray& recordBytes, plat::FileLock& lock);

    // Scrambled, in ascending order of their code units, as in the file.
    const QStringList& lines() const { return lines_; }
    // The same lines unscrambled, in the same order.
    const QStringList& plain() const { return plain_; }
    // The record number of each line (see HistoryLineNumber), in the same
    // order.
    const QList<int>& numbers() const { return numbers_; }
    qsizetype size() const { return lines_.size(); }
    bool isEmpty() const { return lines_.isEmpty(); }
    // The visits of a pupil: the lines whose pupil-ID field is exactly
    // `pupilId` (as CountPlainVisits counts them); 0 for an empty ID. The
    // counts are kept per pupil from the first call on, and follow every
    // line that comes or goes.
    int visitsOf(const QString& pupilId);

private:
    // True for an error that leaves the written file in place.
    static bool committed(const plat::PlatformError& error);
    // The bytes a line takes in the file, and the size of the file written
    // from `lines`.
    static qsizetype lineSize(const QString& line);
    static qsizetype writtenSize(const QStringList& lines);
    static bool isWrittenForm(const QByteArray& bytes, const QStringList& lines);
    // Brings the list up to the file whose stamp is `now`.
    bool refreshTo(const std::optional<plat::FileStamp>& now);
    // The two ways of writing the new record with its line: the line added
    // at the file's end (nullopt: the file did not end as known, nothing
    // written), or the whole file.
    std::optional<plat::CreateResult> appendWithNewRecord(const QString& scrambledLine, const QString& recordPath,
                                                          const QByteArray& recordBytes, plat::FileLock& lock);
    plat::CreateResult replaceWithNewRecord(int number, const QString& scrambledLine, const QString& recordPath,
                                            const QByteArray& recordBytes, plat::FileLock& lock);
    // Takes in what is known of the file after this list added a line at its
    // end: the stamp where the file's status is its own, else none (the next
    // refresh reads the file).
    void knowAppended();
    // Whether the line goes after every other line of the file as the list
    // holds it in its written form.
    bool goesAtTheEnd(int number, const QString& scrambledLine) const;
    // Reads what another terminal added at the end of the file whose stamp
    // is `now` into the known bytes (see plat::readAppended); false, the
    // bytes as they were, when the file is not only longer.
    bool readAddedLines(const plat::FileStamp& now);
    // Reads the file's new `bytes` whole; the list keeps them (they are
    // moved from) when they are the file as it would write it.
    void takeAll(QByteArray* bytes);
    // Takes the file's new bytes, read over the known ones (which were
    // `knownSize` long and of which the first `same` stayed), by decoding
    // only the lines after those it shares with them; false (nothing
    // changed) when the new lines are not in order.
    bool takeChanges(qsizetype knownSize, qsizetype same);
    bool hasLineOf(int number) const;
    qsizetype insertionPoint(const QString& scrambledLine) const;
    void insertAt(qsizetype at, const QString& scrambledLine);
    void removeAt(qsizetype at);
    void countVisit(const QString& plainLine, int by);
    // The file's bytes as the list would write them, kept from the last read
    // or write while they match the lines: always the mark and whole history
    // lines (kept from a read only when the read lines are all of it; made
    // from the lines or changed by a new line only as checked, see
    // CheckedHistoryBytes). Throws plat::PlatformError when the lines hold
    // anything else.
    QByteArray& fileBytes();

    QString year_;
    QStringList lines_;
    QStringList plain_;
    QList<int> numbers_; // the record number of each line (see HistoryLineNumber)
    std::optional<plat::FileStamp> stamp_; // none: no file
    bool stale_ = false; // the stamp is no longer taken to tell the file
    std::optional<QByteArray> fileBytes_;
    std::optional<QHash<QString, int>> visits_; // lines per pupil ID, once counted
};

} // namespace carelog
