#include "historylist.h"

#include "common/datatree.h"
#include "history.h"
#include "historysearch.h"
#include "record.h"
#include "platform/files.h"

#include <algorithm>

namespace carelog {

HistoryList::HistoryList(QString schoolYear) : year_(std::move(schoolYear)) {}

namespace {

constexpr qsizetype kMarkBytes = 2; // the UTF-16 mark FF FE

// The pupil-ID field of a plain history line.
QString pupilIdOf(const QString& plainLine)
{
    constexpr int kPupilIdField = 8;
    return HistoryField(plainLine, kPupilIdField);
}

} // namespace

bool HistoryList::refresh()
{
    // The stamp is taken before the read: a file replaced in between is read
    // once more at the next refresh, never missed.
    return refreshTo(plat::fileStamp(tavor::RirekiPath(year_)));
}

bool HistoryList::refreshLocked()
{
    return refreshTo(plat::openedFileStamp(tavor::RirekiPath(year_)));
}

void HistoryList::rereadLocked()
{
    stale_ = true;
    refreshLocked();
}

void HistoryList::forget()
{
    stale_ = true;
    fileBytes_.reset();
}

bool HistoryList::refreshTo(const std::optional<plat::FileStamp>& now)
{
    if (now == stamp_ && !stale_)
        return false;
    if (!now) {
        takeAll(nullptr);
    } else if (fileBytes_) {
        // Read over the bytes of the file as the list knows it: only what
        // changed is copied, and only the lines after those it shares with
        // the known file are decoded. A file that another terminal only added
        // lines to is read from its known end on.
        const qsizetype knownSize = fileBytes_->size();
        qsizetype same = knownSize;
        if (!readAddedLines(*now)) {
            try {
                same = ReadHistoryFileOver(year_, *fileBytes_);
            } catch (...) {
                forget(); // no longer the lines' bytes
                throw;
            }
        }
        if (!takeChanges(knownSize, same)) {
            QByteArray bytes = std::move(*fileBytes_);
            takeAll(&bytes);
        }
    } else {
        // With room to spare for the lines this terminal puts in, when the
        // list keeps these bytes.
        QByteArray bytes;
        constexpr qsizetype kLineRoom = 64 * 1024;
        bytes.reserve(qsizetype(now->size) + kLineRoom);
        ReadHistoryFile(year_, bytes);
        takeAll(&bytes);
    }
    stamp_ = now;
    stale_ = false;
    return true;
}

bool HistoryList::readAddedLines(const plat::FileStamp& now)
{
    QByteArray& bytes = *fileBytes_;
    const qsizetype knownSize = bytes.size();
    if (!stamp_ || stale_ || now.fileNumber != stamp_->fileNumber || stamp_->size != knownSize
        || now.size <= knownSize)
        return false;
    if (plat::readAppended(tavor::RirekiPath(year_), bytes, stamp_->fileNumber) && IsWholeHistoryFile(bytes))
        return true;
    bytes.truncate(knownSize); // a line being added meanwhile: read whole, as any read that is not whole
    return false;
}

void HistoryList::takeAll(QByteArray* bytes)
{
    QStringList lines = bytes ? HistoryLinesOfBytes(*bytes) : QStringList();
    const bool sorted = std::is_sorted(lines.begin(), lines.end());
    if (!sorted)
        std::stable_sort(lines.begin(), lines.end());
    QStringList plain;
    QList<int> numbers;
    plain.reserve(lines.size());
    numbers.reserve(lines.size());
    for (const QString& line : lines) {
        plain << UnscrambleText(line);
        numbers << HistoryLineNumber(plain.constLast());
    }
    lines_ = std::move(lines);
    plain_ = std::move(plain);
    numbers_ = std::move(numbers);
    visits_.reset();
    // The bytes read are kept when they are what this list would write.
    fileBytes_.reset();
    if (bytes && sorted && isWrittenForm(*bytes, lines_))
        fileBytes_ = std::move(*bytes);
}

bool HistoryList::takeChanges(qsizetype knownSize, qsizetype same)
{
    // The lines that lay whole, with their line ends, in the start that the
    // new file shares with the known one are the same lines: the file is
    // split at line ends alone, and none of them holds one.
    if (same < kMarkBytes)
        return false;
    const QByteArray& bytes = *fileBytes_;
    // The known bytes were the written form of the lines, so the lines kept
    // are found from the end, where another terminal's new line goes.
    qsizetype kept = lines_.size();
    qsizetype keptBytes = knownSize;
    while (kept > 0 && keptBytes > same)
        keptBytes -= lineSize(lines_.at(--kept));
    const QStringList added = HistoryLinesOfBytes(QByteArray("\xFF\xFE", kMarkBytes) + bytes.sliced(keptBytes));
    // A file out of order is sorted as a whole, as when read whole.
    if (!std::is_sorted(added.begin(), added.end())
        || (kept > 0 && !added.isEmpty() && added.constFirst() < lines_.at(kept - 1)))
        return false;
    for (qsizetype i = lines_.size() - 1; i >= kept; --i)
        removeAt(i);
    qsizetype size = keptBytes;
    for (const QString& line : added) {
        insertAt(lines_.size(), line);
        size += lineSize(line);
    }
    // The bytes read stay the list's while they are what it would write.
    if (!bytes.startsWith("\xFF\xFE") || bytes.size() != size)
        fileBytes_.reset();
    return true;
}

int HistoryList::visitsOf(const QString& pupilId)
{
    if (pupilId.isEmpty())
        return 0;
    if (!visits_) {
        visits_.emplace();
        visits_->reserve(plain_.size());
        for (const QString& line : plain_)
            countVisit(line, 1);
    }
    return visits_->value(pupilId);
}

void HistoryList::countVisit(const QString& plainLine, int by)
{
    if (!visits_)
        return;
    const QString pupilId = pupilIdOf(plainLine);
    if (pupilId.isEmpty())
        return;
    int& count = (*visits_)[pupilId];
    count += by;
    if (count == 0)
        visits_->remove(pupilId);
}

void HistoryList::put(int number, const QString& scrambledLine)
{
    for (qsizetype i = numbers_.size() - 1; i >= 0; --i) {
        if (numbers_.at(i) == number)
            removeAt(i);
    }
    insertAt(insertionPoint(scrambledLine), scrambledLine);
    fileBytes_.reset();
}

bool HistoryList::hasLineOf(int number) const
{
    return numbers_.contains(number);
}

qsizetype HistoryList::insertionPoint(const QString& scrambledLine) const
{
    return std::upper_bound(lines_.begin(), lines_.end(), scrambledLine) - lines_.begin();
}

void HistoryList::insertAt(qsizetype at, const QString& scrambledLine)
{
    lines_.insert(at, scrambledLine);
    plain_.insert(at, UnscrambleText(scrambledLine));
    numbers_.insert(at, HistoryLineNumber(plain_.at(at)));
    countVisit(plain_.at(at), 1);
}

void HistoryList::removeAt(qsizetype at)
{
    countVisit(plain_.at(at), -1);
    plain_.removeAt(at);
    lines_.removeAt(at);
    numbers_.removeAt(at);
}

qsizetype HistoryList::lineSize(const QString& line)
{
    // The file as written: the UTF-16 mark, then each line with CR LF.
    return (line.size() + 2) * 2;
}

qsizetype HistoryList::writtenSize(const QStringList& lines)
{
    qsizetype size = kMarkBytes;
    for (const QString& line : lines)
        size += lineSize(line);
    return size;
}

bool HistoryList::isWrittenForm(const QByteArray& bytes, const QStringList& lines)
{
    // Every line end the reader accepts besides CR LF is shorter, so the size
    // alone tells the written form from any other once the mark is there.
    return bytes.startsWith("\xFF\xFE") && bytes.size() == writtenSize(lines);
}

QByteArray& HistoryList::fileBytes()
{
    if (!fileBytes_)
        fileBytes_ = CheckedHistoryBytes(year_, HistoryFileBytes(lines_));
    return *fileBytes_;
}

bool HistoryList::saveLocked(plat::FileLock& lock)
{
    const QString path = tavor::RirekiPath(year_);
    try {
        if (!plat::writeFileAtomicLocked(path, fileBytes(), lock))
            return false;
    } catch (const plat::PlatformError& error) {
        if (committed(error))
            stamp_ = plat::fileStamp(path); // written all the same
        throw;
    }
    stamp_ = plat::fileStamp(path);
    return true;
}

bool HistoryList::committed(const plat::PlatformError& error)
{
    return error.kind() == plat::PlatformError::Kind::Unconfirmed;
}

void HistoryList::knowAppended()
{
    // The append's check read the file's end alone. Where the file's status
    // may come from a client's caches, its stamp now may still be that of
    // the file as this list knew it although another terminal changed a
    // line before that end: no stamp is taken, and the next refresh reads
    // the file. A local disk's status is the file's own.
    const QString path = tavor::RirekiPath(year_);
    if (plat::stampIsFirstHand(path))
        stamp_ = plat::fileStamp(path);
    else
        stale_ = true;
}

bool HistoryList::goesAtTheEnd(int number, const QString& scrambledLine) const
{
    return fileBytes_.has_value() && !hasLineOf(number) && insertionPoint(scrambledLine) == lines_.size();
}

plat::CreateResult HistoryList::saveWithNewRecordLocked(int number, const QString& scrambledLine,
                                                       const QString& recordPath, const QByteArray& recordBytes,
                                                       plat::FileLock& lock)
{
    refreshLocked();
    if (goesAtTheEnd(number, scrambledLine)) {
        if (const auto appended = appendWithNewRecord(scrambledLine, recordPath, recordBytes, lock))
            return *appended;
        // The file does not end as the list knew it: another terminal's
        // lines that a client's cache kept from sight. It is read again
        // whole, and the line put into what it holds now.
        rereadLocked();
        if (goesAtTheEnd(number, scrambledLine)) {
            if (const auto appended = appendWithNewRecord(scrambledLine, recordPath, recordBytes, lock))
                return *appended;
            // Read whole just now, and still not so at its end: the file is
            // changing under the lock, and nothing is written.
            forget();
            throw plat::PlatformError(plat::PlatformError::Kind::Read, tavor::RirekiPath(year_));
        }
    } else {
        rereadLocked();
    }
    return replaceWithNewRecord(number, scrambledLine, recordPath, recordBytes, lock);
}

plat::CreateResult HistoryList::replaceWithNewRecord(int number, const QString& scrambledLine,
                                                    const QString& recordPath, const QByteArray& recordBytes,
                                                    plat::FileLock& lock)
{
    const QString path = tavor::RirekiPath(year_);
    HistoryList written = *this;
    written.put(number, scrambledLine);
    const auto take = [&] {
        *this = std::move(written);
        stamp_ = plat::fileStamp(path);
    };
    plat::CreateResult result = plat::CreateResult::Exists;
    try {
        result = plat::createThenReplaceLocked(recordPath, recordBytes, path, written.fileBytes(), lock);
    } catch (const plat::PlatformError& error) {
        if (committed(error))
            take();
        throw;
    }
    if (result == plat::CreateResult::Created)
        take();
    return result;
}

std::optional<plat::CreateResult> HistoryList::appendWithNewRecord(const QString& scrambledLine,
                                                                   const QString& recordPath,
                                                                   const QByteArray& recordBytes,
                                                                   plat::FileLock& lock)
{
    const QString path = tavor::RirekiPath(year_);
    QByteArray& bytes = *fileBytes_;
    const qsizetype knownSize = bytes.size();
    const QByteArray lineBytes = HistoryFileBytes({scrambledLine}).mid(2);
    bytes.append(lineBytes);
    const auto takeBack = [&] { bytes.truncate(knownSize); };
    std::optional<plat::CreateResult> result;
    try {
        const QByteArray& checked = CheckedHistoryInsert(year_, bytes, knownSize, lineBytes.size());
        result = plat::createThenAppendLocked(recordPath, recordBytes, path, checked, knownSize, lock);
    } catch (const plat::PlatformError& error) {
        if (error.kind() == plat::PlatformError::Kind::EndUnknown) {
            forget(); // the file may end with part of the line
            throw;
        }
        if (!committed(error)) {
            takeBack();
            throw;
        }
        insertAt(lines_.size(), scrambledLine);
        knowAppended();
        throw;
    } catch (...) {
        takeBack();
        throw;
    }
    if (result != plat::CreateResult::Created) {
        takeBack();
        return result;
    }
    insertAt(lines_.size(), scrambledLine);
    knowAppended();
    return result;
}

} // namespace carelog
