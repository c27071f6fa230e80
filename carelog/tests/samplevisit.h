#pragma once
// The visit the tests store and read back: pupil 20190005 (山田　太郎, roster
// key 10105) or, for any other ID, 石井　結衣 (10106), both of class 1-1 taught
// by 1001 佐藤　一郎; on Thursday 6 June 2019 unless told otherwise, from 10:00
// to 10:20 in the third period, seen by sickbaymgr, who treated the pupil in the
// health room.
#include "carelog/entry.h"
#include "carelog/history.h"
#include "carelog/registration.h"
#include "common/datatree.h"

#include <QString>
#include <gtest/gtest.h>

inline carelog::VisitEntry SampleVisit(const QString& pupilId, const QString& date = QStringLiteral("20190606"),
                                       int day = 67, int week = 4)
{
    carelog::VisitEntry e;
    e.eid = e.memoId = pupilId;
    e.memoDate = date;
    e.memoDay = day;
    e.memoWeek = week;
    const bool yamada = pupilId == QStringLiteral("20190005");
    e.gcn = yamada ? QStringLiteral("10105") : QStringLiteral("10106");
    e.name = yamada ? QStringLiteral("山田　太郎") : QStringLiteral("石井　結衣");
    e.tannin = QStringLiteral("1001,佐藤　一郎");
    e.tantousya = QStringLiteral("sickbaymgr");
    e.inTime = QStringLiteral("10:00");
    e.inMinutes = 600;
    e.inPeriod = e.outPeriod = QStringLiteral("3時間目");
    e.inPeriodIndex = e.outPeriodIndex = 3;
    e.outTime = QStringLiteral("10:20");
    e.outMinutes = 620;
    e.sonota[0] = true;
    e.syoti[0] = true;
    e.memo = carelog::kNoFindings;
    return e;
}

// Registers `e` as a new visit of 2019 under the next free number, as "登録"
// or "書きかけ登録" does, pressing again while another terminal holds a lock.
inline void RegisterNewVisit(carelog::Registration& registration, carelog::VisitEntry e,
                             carelog::RegisterKind kind)
{
    registration.startNew("2019");
    e.page = tavor::RecordNumberText(carelog::LastRecordNumber("2019") + 1);
    carelog::RegisterOutcome outcome;
    do {
        outcome = registration.registerVisit(e, kind).outcome;
    } while (outcome == carelog::RegisterOutcome::Busy);
    ASSERT_EQ(outcome, carelog::RegisterOutcome::Done);
}
