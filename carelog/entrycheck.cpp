/*
 * Checks a visit entry against a fixed table of rules, each a condition paired with its message.
 * Counting helpers first turn the check-box arrays into numbers, then every rule that holds adds
 * its message in table order.
 */
#include "entrycheck.h"

#include <algorithm>

namespace carelog {

namespace {
template <std::size_t N>
int ticked(const std::array<bool, N>& boxes, std::size_t count = N)
{
    // Counts only the first count boxes, never past N.
    return int(std::count(boxes.begin(), boxes.begin() + std::min(count, N), true));
}
} // namespace

QStringList EntryProblems(const VisitEntry& e)
{
    const int naika = ticked(e.naika);
    const int geka = ticked(e.geka);
    // Any chosen place radio counts as one; none counts as zero.
    const int place = e.place > 0 ? 1 : 0;
    const int sonota = ticked(e.sonota);
    // Only the five treatments proper count; calling an ambulance, going to
    // hospital and calling the parents are not treatments of the room.
    const int syoti = ticked(e.syoti, 5);

    // Example: only the ambulance box (syoti index 5) ticked, with one internal symptom and no
    // temperature, gives the temperature message and "処置が選択されていない". Index 5 lies outside the five
    // counted treatments.
    const struct {
        bool holds;
        const char16_t* message;
    } rules[] = {
        {e.eid.isEmpty(), u"生徒ID欄が空欄"},
        {e.memoId.isEmpty(), u"生徒IDメモが空欄"},
        {e.memoDate.isEmpty(), u"カルテの作成年月日メモ空欄"},
        {e.gcn.isEmpty(), u"生徒年組席が不明"},
        {e.tannin.isEmpty(), u"担任が不明"},
        {e.tantousya.isEmpty(), u"保険記録の担当者が不明"},
        {e.inTime.isEmpty(), u"保健室入室時刻が不明"},
        {e.inPeriod.isEmpty(), u"保健室入室時限が不明"},
        {e.outTime.isEmpty(), u"保健室退室時刻が不明"},
        {e.outPeriod.isEmpty(), u"保健室退室時限が不明"},
        {naika >= 1 && e.taion.isEmpty(), u"内科症状にチェックがあるのに体温記載が無い"},
        {geka >= 1 && e.zikoDay.isEmpty(), u"外科症状があるのに、発生日の入力が無い"},
        {geka >= 1 && e.zikoZikoku.isEmpty(), u"外科症状があるのに、発生時刻の入力が無い"},
        {geka >= 1 && place == 0, u"外科症状があるのに、発生場所が選択されていない"},
        {place >= 1 && e.zikoDay.isEmpty(), u"発生場所が選択されているのに、発生日の入力が無い"},
        {place >= 1 && e.zikoZikoku.isEmpty(), u"発生場所が選択されているのに、発生時刻の入力が無い"},
        {place >= 1 && geka == 0, u"発生場所が選択されているのに、外科症状の選択が無い"},
        {syoti == 0, u"処置が選択されていない"},
        {naika == 0 && geka == 0 && sonota == 0, u"内科症状、外科症状、その他のどれも選択されていない"},
        {e.page.isEmpty(), u"このカルテの書類番号が不明"},
    };
    QStringList problems;
    for (const auto& rule : rules) {
        if (rule.holds)
            problems << QString::fromUtf16(rule.message);
    }
    return problems;
}

QString ProblemCountText(int count)
{
    // Three problems give "3 件の問題があります。".
    return QString::number(count) + QStringLiteral(" 件の問題があります。");
}

} // namespace carelog
