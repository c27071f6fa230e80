// The plain functions that a terminal runs: reading and following the
// history, registering, searching and counting, each with the history
// unchanged, after another terminal's save, and at a nurse's pace.
#include "bench.h"
#include "floors.h"

#include "carelog/calendar.h"
#include "carelog/history.h"
#include "carelog/historylist.h"
#include "carelog/historysearch.h"
#include "carelog/registration.h"
#include "common/datatree.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <functional>
#include <QTextStream>

namespace bench {

namespace {

// Suffixes appended to row names, naming the state the history was in.
const QString kUnchanged = QStringLiteral(", history unchanged");
const QString kAfterOther = QStringLiteral(", after another terminal's save");
const QString kAtPace = QStringLiteral(", at a nurse's pace (folder clean-up due)");

} // namespace

void Bench::runPlain()
{
    const QString hostHistory = plat::hostPath(tavor::RirekiPath(year));
    add(QStringLiteral("history file read, decoded, unscrambled"), timesOf([&] {
            // A new list in each round, so the whole history file is read, not just its new part.
            carelog::HistoryList fresh(year);
            fresh.refresh();
        }),
        QStringLiteral("reading the same bytes (open, read, close)"), timesOf([&] { ReadWhole(hostHistory); }));
    // The history list a terminal keeps, brought up to date before each use
    // as the form does.
    carelog::HistoryList history(year);
    // Brought up to date once first, so the timed refreshes below find nothing new.
    history.refresh();
    add(QStringLiteral("history list brought up to date") + kUnchanged, timesOf([&] { history.refresh(); }));
    add(QStringLiteral("history list brought up to date") + kAfterOther, times([&] {
            // The other terminal's save runs outside the timed part.
            otherTerminalSaves();
            return timed([&] { history.refresh(); });
        }));

    // Registration as the form does it: under the history lock a new record
    // file, then the history line (the file brought up to date, the line put
    // in, written). Its floor, by turns with it: the least its own writes
    // cost (see RegistrationFloor), beside the record folder and the history.
    RegistrationFloor floor = registrationFloor();
    const auto writeFloor = [&] { return floor.once(); };
    tavor::LineList drafts;
    carelog::Registration registration(history, drafts);
    // Only registerVisit is timed; startNew and building the visit are not. taken() receives
    // either the record's number or, after a failure, nextNumber, so the numbering moves on either
    // way.
    const auto registerOne = [&] {
        carelog::VisitEntry e = VisitOf(o.size, schoolYear, nextNumber, o.size.current);
        e.page = tavor::RecordNumberText(nextNumber);
        registration.startNew(year);
        carelog::RegisterResult result;
        const double ms = timed([&] { result = registration.registerVisit(e, carelog::RegisterKind::Finished); });
        if (result.outcome != carelog::RegisterOutcome::Done || !registration.record()) {
            QTextStream(stderr) << "registration of " << nextNumber << " not done: " << result.message << Qt::endl;
            taken(nextNumber);
        } else {
            taken(registration.record()->number);
        }
        return ms;
    };
    const QString someId = PupilAt(o.size, schoolYear, 17).pupilId;
    const Beside unchanged = repeatTimedBeside(rounds(), registerOne, writeFloor);
    const Beside afterOther = repeatTimedBeside(
        rounds(),
        [&] {
            otherTerminalSaves();
            return registerOne();
        },
        writeFloor);
    std::vector<NurseTimes> nurse;
    const Beside atPace = repeatTimedBeside(
        rounds(),
        [&] {
            // Each cycle's times are kept: its registration time is the timed value here, and its
            // count and search times make the at-pace rows further down.
            const NurseTimes t = RunNurseCycle(o.sizeName, nextNumber, someId);
            taken(t.number);
            nurse.push_back(t);
            return t.registration;
        },
        writeFloor);
    const QString writeName = kRegistrationFloorName;
    const QString registration15 = QStringLiteral("≤ 1.5 ×");
    const QString registering = QStringLiteral("registration: record file + history line under the lock");
    add(registering + kUnchanged, unchanged.op, writeName, unchanged.floor, registration15);
    add(registering + kAfterOther, afterOther.op, writeName, afterOther.floor, registration15);
    add(registering + kAtPace, atPace.op, writeName, atPace.floor, registration15);
    // The member pointer picks one field from every cycle, in order, e.g. &NurseTimes::count gives
    // each round's count time.
    const auto nurseTimes = [&](double NurseTimes::*of) {
        Timing t;
        for (const NurseTimes& n : nurse)
            t.ms.push_back(n.*of);
        return t;
    };

    // The searches, beside one pass over the decoded lines, by turns.
    history.refresh();
    // A single snapshot after one refresh; every scan floor runs over these same lines.
    const QStringList plain = history.plain();
    const auto scan = [&](const QString& needle) {
        // The needle is captured by value because the callers pass temporaries such as u',' +
        // someId; `plain` outlives the returned lambda.
        return [&plain, needle] { return timed([&] { CountInLines(plain, needle); }); };
    };
    const QString scanName = QStringLiteral("a scan of the decoded lines");
    const QString search3 = QStringLiteral("≤ 3 ×");
    const auto searchOnce = [&](const carelog::HistoryCriteria& c) {
        // The refresh is timed together with the search, as the form does both.
        return timed([&] {
            history.refresh();
            carelog::SearchPlainHistory(history.plain(), c);
        });
    };
    const auto search = [&](const QString& what, const carelog::HistoryCriteria& c, const QString& needle) {
        const Beside same = repeatTimedBeside(o.repeat, [&] { return searchOnce(c); }, scan(needle));
        add(QStringLiteral("history search: ") + what + kUnchanged, same.op, scanName, same.floor, search3);
        const Beside after = repeatTimedBeside(
            o.repeat,
            [&] {
                otherTerminalSaves();
                return searchOnce(c);
            },
            scan(needle));
        add(QStringLiteral("history search: ") + what + kAfterOther, after.op, scanName, after.floor, search3);
    };
    carelog::HistoryCriteria byId;
    byId.useText[0] = true;
    byId.text[0] = someId;
    // The needle is the ID preceded by a comma, e.g. for ID X the scan counts ",X".
    search(QStringLiteral("pupil ID"), byId, u',' + someId);
    // The at-pace times come from the nurse cycles already run; their floor is timed alone, not by
    // turns.
    add(QStringLiteral("history search: pupil ID") + kAtPace, nurseTimes(&NurseTimes::searchById), scanName,
        repeatTimed(o.repeat, scan(u',' + someId)), search3);
    carelog::HistoryCriteria byName;
    byName.useText[2] = true;
    byName.text[2] = PupilAt(o.size, schoolYear, 17).name;
    search(QStringLiteral("name"), byName, u',' + byName.text[2]);
    carelog::HistoryCriteria byWeek;
    byWeek.useWeek = true;
    byWeek.weekIndex = 3;
    // The needle is the same value as weekIndex, between commas.
    search(QStringLiteral("weekday"), byWeek, QStringLiteral(",3,"));
    // Default criteria; the needle "," matches any line holding a comma.
    search(QStringLiteral("no criterion"), carelog::HistoryCriteria{}, QStringLiteral(","));
    // The visit count as the form counts it: the history brought up to date,
    // then the pupil's count kept by the list.
    const QString idScan = QStringLiteral("a scan for the ID");
    const QString count2 = QStringLiteral("< 2 ms");
    const QString counting = QStringLiteral("visit count of a pupil as the form counts (HistoryList::visitsOf)");
    const auto countOnce = [&] {
        return timed([&] {
            history.refresh();
            history.visitsOf(someId);
        });
    };
    const Beside same = repeatTimedBeside(o.repeat, countOnce, scan(u',' + someId));
    add(counting + kUnchanged, same.op, idScan, same.floor, count2);
    const Beside after = repeatTimedBeside(
        o.repeat,
        [&] {
            otherTerminalSaves();
            return countOnce();
        },
        scan(u',' + someId));
    add(counting + kAfterOther, after.op, idScan, after.floor, count2);
    add(counting + kAtPace, nurseTimes(&NurseTimes::count), idScan, repeatTimed(o.repeat, scan(u',' + someId)), count2);
    add(QStringLiteral("visit count as the form counts: the first count after the history was read whole"), times([&] {
            carelog::HistoryList fresh(year);
            // The refresh is untimed; only the first visitsOf after a whole read is measured.
            fresh.refresh();
            return timed([&] { fresh.visitsOf(someId); });
        }),
        {}, std::nullopt, count2);

    add(QStringLiteral("last record number, the folder searched (once, at the first reset)"),
        timesOf([&] { carelog::LastRecordNumber(year); }));
    int known = -1;
    // The untimed first call starts with known at -1; the timed calls reuse the same variable,
    // whatever that call left in it.
    carelog::KeptLastRecordNumber(year, known);
    add(QStringLiteral("last record number as kept (the reset's proposal)"),
        timesOf([&] { carelog::KeptLastRecordNumber(year, known); }), {}, std::nullopt, QStringLiteral("< 2 ms"));
}

} // namespace bench
