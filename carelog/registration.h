#pragma once
// Registration of a visit on the shared folder ("登録" and "書きかけ登録"): the
// record file and where it goes, the history line of a finished visit, the
// draft line of a draft, under the locks that many terminals share. The
// window reads its controls into the visit, calls registerVisit and shows
// the outcome; several presses on one open entry are one registration.
#include "entry.h"

#include "common/linefile.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace carelog {

enum class RegisterKind {
    Finished, // "登録"
    Draft,    // "書きかけ登録"
};

enum class RegisterOutcome {
    Done,
    Busy,        // another terminal holds a lock: press again
    NumbersFull, // no record number up to 9999 is free
    Failed,      // a file could not be written; `message` names it
};

struct RegisterResult {
    RegisterOutcome outcome = RegisterOutcome::Done;
    QString message; // for Failed: the default error message naming the file
};

// Where the open entry is stored, once it is.
struct StoredRecord {
    QString path;
    int number = 0;
    QString schoolYear;  // the year whose folder holds the record
    QString draftLine;   // its line in the draft list, while it is a draft
    bool historyAdded = false;
};

class Registration {
public:
    // `history` is the history of the current school year in memory and
    // `drafts` the draft list: registrations keep them as merged with what
    // other terminals wrote.
    Registration(QStringList& history, tavor::LineList& drafts);

    // A new visit follows, filed under `schoolYear`, whose history is the
    // one in memory.
    void startNew(const QString& schoolYear);
    // The entry is a stored record (a history hit or a draft), written back
    // where it was read from.
    void startOpened(const StoredRecord& record, const QString& schoolYear);
    // The stored record of the entry, once there is one.
    const std::optional<StoredRecord>& record() const { return record_; }

    // Stores the visit. `correction`: the entry is a visit opened from the
    // history, whose history line exists. A new visit takes the number of
    // `e.page`, or the next free one when another terminal took it. Each
    // step that succeeded is remembered, so a press after Busy or Failed
    // neither writes a second record nor adds a second line.
    RegisterResult registerVisit(const VisitEntry& e, RegisterKind kind, bool correction);

private:
    bool writeRecord(const VisitEntry& e, bool draft);
    bool addHistoryLine(const VisitEntry& e);
    bool updateDraftList(const VisitEntry& e, bool draft);

    QStringList& history_;
    tavor::LineList& drafts_;
    QString schoolYear_;
    std::optional<StoredRecord> record_;
};

} // namespace carelog
