/*
 * Feeds EntryProblems with variations of one fully filled, accepted visit and compares the exact
 * list of messages in order. Each case changes only the fields its rules need. The empty entry
 * shows the whole order of the checks. ProblemCountText is checked for its wording.
 */
#include "carelog/entrycheck.h"

#include <gtest/gtest.h>

using namespace carelog;

namespace {
// A pupil found and accepted in normal mode: everything filled automatically.
VisitEntry acceptedVisit()
{
    // Every field the check requires is filled, but nothing is ticked, so each case must tick its
    // own treatment and symptom.
    VisitEntry e;
    e.eid = "10105";
    e.memoId = "20190005";
    e.memoDate = "20190606";
    e.gcn = "10105";
    e.tannin = QStringLiteral("1001,佐藤　一郎");
    e.tantousya = "hoken";
    e.inTime = "10:00";
    e.inPeriod = QStringLiteral("3時間目");
    e.outTime = "10:10";
    e.outPeriod = QStringLiteral("3時間目");
    e.page = "0001";
    return e;
}
} // namespace

TEST(EntryCheck, Cases)
{
    struct Case {
        const char* what;
        VisitEntry entry;
        QStringList problems;
    };
    std::vector<Case> cases;

    VisitEntry onlyTreatment = acceptedVisit();
    // A lone treatment leaves only the rule that some symptom group is ticked.
    onlyTreatment.syoti[0] = true;
    cases.push_back({"one treatment only", onlyTreatment,
                     {QStringLiteral("内科症状、外科症状、その他のどれも選択されていない")}});

    VisitEntry ambulanceOnly = acceptedVisit();
    // syoti[5] alone still counts as no treatment, while sonota[0] meets the symptom rule.
    ambulanceOnly.syoti[5] = true;
    ambulanceOnly.sonota[0] = true;
    cases.push_back({"ambulance is no treatment", ambulanceOnly, {QStringLiteral("処置が選択されていない")}});

    VisitEntry injury = acceptedVisit();
    injury.syoti[1] = true;
    injury.geka[0] = true;
    // An injury tick and a place without a date or time give four messages, with the injury rules
    // before the place rules.
    injury.place = 2;
    cases.push_back({"injury and place without date and time", injury,
                     {QStringLiteral("外科症状があるのに、発生日の入力が無い"),
                      QStringLiteral("外科症状があるのに、発生時刻の入力が無い"),
                      QStringLiteral("発生場所が選択されているのに、発生日の入力が無い"),
                      QStringLiteral("発生場所が選択されているのに、発生時刻の入力が無い")}});

    VisitEntry noPlace = acceptedVisit();
    noPlace.syoti[1] = true;
    noPlace.geka[4] = true;
    // With the date and time filled, only the missing-place rule is left.
    noPlace.zikoDay = "2019/06/06";
    noPlace.zikoZikoku = "09:00";
    cases.push_back({"injury without place", noPlace,
                     {QStringLiteral("外科症状があるのに、発生場所が選択されていない")}});

    VisitEntry placeOnly = acceptedVisit();
    placeOnly.syoti[1] = true;
    // A place with only an "other" tick adds the missing-injury message after the date and time
    // rules.
    placeOnly.place = 6;
    placeOnly.sonota[1] = true;
    cases.push_back({"place without injury", placeOnly,
                     {QStringLiteral("発生場所が選択されているのに、発生日の入力が無い"),
                      QStringLiteral("発生場所が選択されているのに、発生時刻の入力が無い"),
                      QStringLiteral("発生場所が選択されているのに、外科症状の選択が無い")}});

    VisitEntry fever = acceptedVisit();
    fever.syoti[2] = true;
    fever.naika[12] = true;
    // Emptying the entry time and period gives their two messages before the temperature message.
    fever.inTime.clear();
    fever.inPeriod.clear();
    cases.push_back({"symptom without temperature, time in reset", fever,
                     {QStringLiteral("保健室入室時刻が不明"), QStringLiteral("保健室入室時限が不明"),
                      QStringLiteral("内科症状にチェックがあるのに体温記載が無い")}});

    VisitEntry unknownId = acceptedVisit();
    unknownId.syoti[0] = true;
    unknownId.naika[0] = true;
    // A temperature of one blank counts as written, so only the empty gcn and memoDate report.
    unknownId.taion = " ";  // blanks are not empty
    unknownId.gcn.clear();
    unknownId.memoDate.clear();
    cases.push_back({"pupil ID not in the list, no date", unknownId,
                     {QStringLiteral("カルテの作成年月日メモ空欄"), QStringLiteral("生徒年組席が不明")}});

    // A default VisitEntry gives all thirteen messages, in the order the checks run.
    VisitEntry empty;
    cases.push_back({"empty form", empty,
                     {QStringLiteral("生徒ID欄が空欄"), QStringLiteral("生徒IDメモが空欄"),
                      QStringLiteral("カルテの作成年月日メモ空欄"), QStringLiteral("生徒年組席が不明"),
                      QStringLiteral("担任が不明"), QStringLiteral("保険記録の担当者が不明"),
                      QStringLiteral("保健室入室時刻が不明"), QStringLiteral("保健室入室時限が不明"),
                      QStringLiteral("保健室退室時刻が不明"), QStringLiteral("保健室退室時限が不明"),
                      QStringLiteral("処置が選択されていない"),
                      QStringLiteral("内科症状、外科症状、その他のどれも選択されていない"),
                      QStringLiteral("このカルテの書類番号が不明")}});

    for (const Case& c : cases)
        EXPECT_EQ(EntryProblems(c.entry), c.problems) << c.what;
    EXPECT_EQ(ProblemCountText(3), QStringLiteral("3 件の問題があります。"));
}
