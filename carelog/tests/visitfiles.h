#pragma once
// Visit record files for the record list's tests, written by the record
// writer that registration uses.
#include "carelog/entry.h"
#include "carelog/record.h"
#include "common/datatree.h"
#include "platform/files.h"

namespace visitfiles {

// A finished visit of pupil 10105 山田　太郎 on Thursday 5 December 2019,
// 10:00 to 10:30 in period 2, by the nurse hoken1.
inline carelog::VisitEntry Visit(const QString& date = "20191205", int weekday = 4)
{
    carelog::VisitEntry e;
    e.memoDate = date;
    e.memoWeek = weekday;
    e.memoDay = 248;
    e.eid = e.memoId = "20190005";
    e.gcn = "10105";
    e.name = QStringLiteral("山田　太郎");
    e.tannin = QStringLiteral("1001,佐藤　一郎");
    e.tantousya = "hoken1";
    e.inTime = "10:00";
    e.outTime = "10:30";
    e.inPeriodIndex = 2;
    e.outPeriodIndex = 2;
    e.taion = "37.2";
    e.naika[0] = e.naika[8] = true; // 頭痛, 熱
    e.syoti[1] = true;              // 休養
    e.memo = QStringLiteral("特記事項なし");
    return e;
}

// Writes record `number` of `year` holding `e`.
inline void WriteVisit(const QString& year, int number, const carelog::VisitEntry& e, bool draft = false)
{
    plat::createFolder(tavor::RecordFolder(year));
    plat::writeFileAtomic(tavor::RecordPath(year, number),
                          carelog::RecordFileBytes(carelog::BuildHokenRecord(e, number, draft)));
}

} // namespace visitfiles
