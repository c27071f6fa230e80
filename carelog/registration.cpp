// Registration of the visit in the entry form ("登録", "書きかけ登録"): the
// record file, the history line and the draft list, shared by many terminals.
#include "mainform.h"

#include "common/datatree.h"
#include "formkit.h"
#include "messages.h"
#include "record.h"
#include "rireki.h"
#include "visitinput.h"
#include "visitstore.h"

#include "common/textrules.h"
#include "platform/dialogs.h"
#include "platform/files.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace carelog {

void TMainForm::BBokClick(QObject* sender)
{
    const bool draft = sender == tab_.Bkakikake;
    if (draft && state_.mode.rireki) {
        plat::showMessage(kRirekiDraftRefused);
        return;
    }
    if (!takeShownTimes())
        return;
    CBtanninExit();
    const VisitEntry e = tab_.read();
    // A visit that the nurse believes protected is never stored unprotected.
    if (e.secu && !ValidSecuPin(e.secuPin)) {
        plat::showMessage(kSecuPinMessage);
        tab_.MEsecu->setFocus();
        return;
    }
    // Each step that succeeded is remembered with the record, so that a
    // press after a busy or failed step neither writes a second record nor
    // adds a second history line.
    if (!writeVisit(e, draft))
        return;
    if (!draft && !state_.mode.rireki && !addHistoryLine(e))
        return;
    if (!updateDraftList(e, draft))
        return;
    returnToIdle();
}

bool TMainForm::writeVisit(const VisitEntry& e, bool draft)
{
    if (record_) {
        RewriteRecordFile(record_->path, carelog::BuildHokenRecord(e, record_->number, draft));
        return true;
    }
    const QString& year = state_.today.schoolYearText;
    const int proposed = tavor::DecimalValue(e.page);
    if (!tavor::ValidRecordNumber(proposed)) {
        plat::showMessage(kRecordNumbersFull);
        return false;
    }
    const int number = CreateRecordFile(year, proposed, [&e, draft](int n) {
        return carelog::BuildHokenRecord(e, n, draft);
    });
    if (number == 0) {
        plat::showMessage(kRecordNumbersFull);
        return false;
    }
    StoredRecord created;
    created.path = tavor::RecordPath(year, number);
    created.number = number;
    created.schoolYear = year;
    record_ = created;
    tab_.Lpage->setText(tavor::RecordNumberText(number));
    return true;
}

bool TMainForm::addHistoryLine(const VisitEntry& e)
{
    if (record_->historyAdded)
        return true;
    // The history line goes to the history of the year whose folder holds
    // the record (a draft of an earlier year is finished there).
    QStringList otherYear;
    const bool thisYear = record_->schoolYear == state_.today.schoolYearText;
    QStringList& history = thisYear ? state_.history : otherYear;
    const QString line = ScrambleText(BuildRirekiLine(e, record_->number));
    if (AddRirekiLineShared(record_->schoolYear, history, line) == SharedUpdate::Busy) {
        plat::showMessage(SharedBusyMessage());
        return false;
    }
    record_->historyAdded = true;
    return true;
}

bool TMainForm::updateDraftList(const VisitEntry& e, bool draft)
{
    const QString old = record_->draftLine;
    if (!draft && old.isEmpty())
        return true;
    const QString line = draft ? BuildKakikakeLine(e, record_->number) : QString();
    const SharedUpdate done = UpdateKakikakeShared(state_.drafts, [&](QStringList& lines) {
        if (!old.isEmpty())
            RemoveKakikakeLine(lines, old);
        if (draft)
            PutKakikakeLine(lines, line);
    });
    showDrafts();
    if (done == SharedUpdate::Busy) {
        plat::showMessage(SharedBusyMessage());
        return false;
    }
    record_->draftLine = line;
    return true;
}

} // namespace carelog
