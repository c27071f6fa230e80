#include "registration.h"

#include "history.h"
#include "record.h"
#include "visitstore.h"

#include "common/datatree.h"
#include "common/textrules.h"
#include "platform/files.h"

namespace carelog {

Registration::Registration(QStringList& history, tavor::LineList& drafts) : history_(history), drafts_(drafts)
{
}

void Registration::startNew(const QString& schoolYear)
{
    schoolYear_ = schoolYear;
    record_.reset();
}

void Registration::startOpened(const StoredRecord& record, const QString& schoolYear)
{
    schoolYear_ = schoolYear;
    record_ = record;
}

RegisterResult Registration::registerVisit(const VisitEntry& e, RegisterKind kind, bool correction)
{
    const bool draft = kind == RegisterKind::Draft;
    try {
        if (!writeRecord(e, draft))
            return {RegisterOutcome::NumbersFull, {}};
        if (!draft && !correction && !addHistoryLine(e))
            return {RegisterOutcome::Busy, {}};
        if (!updateDraftList(e, draft))
            return {RegisterOutcome::Busy, {}};
    } catch (const plat::PlatformError& error) {
        return {RegisterOutcome::Failed, error.message()};
    }
    return {RegisterOutcome::Done, {}};
}

bool Registration::writeRecord(const VisitEntry& e, bool draft)
{
    if (record_) {
        RewriteRecordFile(record_->path, BuildHokenRecord(e, record_->number, draft));
        return true;
    }
    const int proposed = tavor::DecimalValue(e.page);
    if (!tavor::ValidRecordNumber(proposed))
        return false;
    const int number =
        CreateRecordFile(schoolYear_, proposed, [&e, draft](int n) { return BuildHokenRecord(e, n, draft); });
    if (number == 0)
        return false;
    StoredRecord created;
    created.path = tavor::RecordPath(schoolYear_, number);
    created.number = number;
    created.schoolYear = schoolYear_;
    record_ = created;
    return true;
}

bool Registration::addHistoryLine(const VisitEntry& e)
{
    if (record_->historyAdded)
        return true;
    // The history line goes to the history of the year whose folder holds
    // the record (a draft of an earlier year is finished there).
    QStringList otherYear;
    QStringList& history = record_->schoolYear == schoolYear_ ? history_ : otherYear;
    const QString line = ScrambleText(BuildRirekiLine(e, record_->number));
    if (AddHistoryLineShared(record_->schoolYear, history, line) == SharedUpdate::Busy)
        return false;
    record_->historyAdded = true;
    return true;
}

bool Registration::updateDraftList(const VisitEntry& e, bool draft)
{
    const QString old = record_->draftLine;
    if (!draft && old.isEmpty())
        return true;
    const QString line = draft ? BuildKakikakeLine(e, record_->number) : QString();
    const SharedUpdate done = UpdateDraftListShared(drafts_, [&](QStringList& lines) {
        if (!old.isEmpty())
            RemoveDraftLine(lines, old);
        if (draft)
            PutDraftLine(lines, line);
    });
    if (done == SharedUpdate::Busy)
        return false;
    record_->draftLine = line;
    return true;
}

} // namespace carelog
