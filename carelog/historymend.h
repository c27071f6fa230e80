#pragma once
// The mends of school years' lists that registrations leave to the window.
// A registration whose write may have landed over another terminal's lines
// (its lock found lost), or whose added line could be neither written nor
// cut back, links the year's records in again under fresh locks; when those
// locks cannot be had, the mend waits here, one entry a year, with the
// visits that left it, until it is done or the nurse is told. The window
// tries it again and again (tryOnce) and shows what each try brings.
#include "visitstore.h"
#include "zigen.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace carelog {

// What a try of the waiting mends, or a relink done meanwhile, brings for the
// nurse to know.
struct MendNews {
    QStringList mended; // years whose mend is done now
    // Visits whose line, added without its sync, is still not confirmed on
    // the disk: the mend put no line into the history, so it was not
    // written whole.
    QList<int> unconfirmedVisits;
    // Files the mend wrote in place whose folder's sync failed.
    QStringList unconfirmedFiles;
    // Years whose mend failed on a file error, with its message: told, and no
    // longer tried.
    QList<QPair<QString, QString>> failed;
    // Years whose mend has waited for the stale time while the share does not
    // answer: told once, and tried on.
    QStringList overdue;
};

class HistoryMend {
public:
    // A registration of visit `number` of `year` left the year's mend waiting
    // for the locks, which it could not have because of `why`.
    // `lineAwaitsMend`: the visit's line was added without its sync; only a
    // whole write of the history by the mend confirms it.
    void add(const QString& year, int number, plat::LockBusy why, bool lineAwaitsMend, const QDateTime& now);
    // A relink of `year` was done meanwhile (a registration's own): the
    // year's mend, if one waits, is done by it.
    MendNews settle(const QString& year, const LinkInResult& linked);

    bool pending() const { return !years_.isEmpty(); }
    // Whether every waiting mend last met another terminal's lock (false: a
    // share that does not answer keeps one of them waiting).
    bool waitsForAnotherTerminal() const;

    // Tries every waiting mend once, its locks waited for up to
    // `lockWaitMs` (0: a single attempt, so that a try that cannot proceed
    // costs the window nothing): every finished record of the year given
    // its one history line, every draft its draft line. A mend that is done
    // or fails leaves; one that has waited for the lock's stale time while
    // the share does not answer is named in `overdue`, once.
    MendNews tryOnce(const ZigenTable& zigen, int lockWaitMs, const QDateTime& now);

    // The visits of each year whose mend still waits, in number order.
    QMap<QString, QList<int>> waitingVisits() const;
    // Forgets every waiting mend (the nurse has been told of them).
    void clear() { years_.clear(); }

private:
    struct Waiting {
        QList<int> numbers;
        QList<int> linesAwaitingMend;
        plat::LockBusy why = plat::LockBusy::HolderSeen;
        QDateTime since;
        bool toldOverdue = false;
    };
    // What a done mend of `waiting` brings, `linked` being what it did.
    static void takeDone(const QString& year, const Waiting& waiting, const LinkInResult& linked, MendNews& news);

    QMap<QString, Waiting> years_;
};

// What the nurse reads of a mend.
// A registration that left a mend waiting (`lineAwaitsMend`: its line could
// be neither written nor cut back; else its lock was found lost).
QString MendWaitingMessage(const QString& number, bool lineAwaitsMend, plat::LockBusy why);
// What the status line adds while a mend waits.
QString MendWaitingNote(bool anotherTerminal);
// What puts a year's lines in when its mend is not done by this window:
// the current year's start-up or idle repair; for an earlier year, which
// those repairs do not look at, the nurse's rebuild of its history.
QString MendRemedy(const QString& year, const QString& currentYear);
// A mend that failed on a file error (`error` the file's message).
QString MendFailedMessage(const QString& year, const QString& currentYear, const QString& error);
// A mend that has waited for the stale time while the share does not answer.
QString MendOverdueMessage(const QString& year, const QString& currentYear);
// A mend that wrote a file whose folder's sync failed.
QString MendUnconfirmedMessage(const QString& file);
// The mends still waiting when the window closes, with the visits whose
// lines may not be in the history yet.
QString MendLeftMessage(const QMap<QString, QList<int>>& waiting, const QString& currentYear);

} // namespace carelog
