/*
 * Keeps, for each school year, the records whose history line still waits for a mend, and turns
 * the results of linking them in into news and into texts for the nurse. add notes a record and
 * why the lock was busy. tryOnce retries every waiting year under its lock, and settle closes a
 * year whose link-in was done elsewhere. A year that is finished or has failed leaves the map; a
 * year that is still busy stays. waitingVisits and the message functions format what is still
 * waiting or has gone wrong.
 */
#include "historymend.h"

#include "common/datatree.h"
#include "common/textrules.h"
#include "platform/filelock.h"
#include "platform/paths.h"
#include "platform/platformerror.h"

#include <algorithm>

namespace carelog {

void HistoryMend::add(const QString& year, int number, plat::LockBusy why, bool lineAwaitsMend, const QDateTime& now)
{
    // Only the first add for a year sets `since`, from which tryOnce measures the overdue wait.
    // Numbers are kept once each, and `why` always takes the latest cause.
    const bool first = !years_.contains(year);
    Waiting& waiting = years_[year];
    if (first)
        waiting.since = now;
    if (!waiting.numbers.contains(number))
        waiting.numbers << number;
    if (lineAwaitsMend && !waiting.linesAwaitingMend.contains(number))
        waiting.linesAwaitingMend << number;
    waiting.why = why;
}

MendNews HistoryMend::settle(const QString& year, const LinkInResult& linked)
{
    MendNews news;
    const auto it = years_.constFind(year);
    // A year that is not waiting gives empty news and leaves the map unchanged.
    if (it == years_.cend())
        return news;
    takeDone(year, *it, linked, news);
    years_.remove(year);
    return news;
}

bool HistoryMend::waitsForAnotherTerminal() const
{
    // Over an empty map std::all_of gives true, so having nothing to wait for counts as waiting
    // for another terminal.
    return std::all_of(years_.cbegin(), years_.cend(),
                       [](const Waiting& w) { return w.why == plat::LockBusy::HolderSeen; });
}

MendNews HistoryMend::tryOnce(const ZigenTable& zigen, int lockWaitMs, const QDateTime& now)
{
    MendNews news;
    for (auto it = years_.begin(); it != years_.end();) {
        LinkInResult linked;
        try {
            // A year's link-in either throws, finishes, or reports the lock busy; each of these
            // three cases is handled below.
            linked = LinkInUnreachedRecordsLocked(it.key(), zigen, lockWaitMs);
        } catch (const plat::PlatformError& error) {
            // A year whose link-in throws is given up: its error message goes to news.failed and
            // it no longer waits.
            news.failed << qMakePair(it.key(), error.message());
            it = years_.erase(it);
            continue;
        }
        if (!linked.busy) {
            takeDone(it.key(), *it, linked, news);
            it = years_.erase(it);
            continue;
        }
        // A holder seen alive finishes its save; a share that does not
        // answer may not answer again soon, and the nurse is told once.
        it->why = linked.busyWhy;
        // Overdue is told at most once per year, and only for NoAnswer. Example: with since at
        // 10:00, a try made at 10:00 plus defaultStaleMs() or later reports the year; a HolderSeen
        // wait is never reported.
        if (it->why == plat::LockBusy::NoAnswer && !it->toldOverdue
            && it->since.msecsTo(now) >= plat::FileLock::defaultStaleMs()) {
            it->toldOverdue = true;
            news.overdue << it.key();
        }
        ++it;
    }
    return news;
}

void HistoryMend::takeDone(const QString& year, const Waiting& waiting, const LinkInResult& linked, MendNews& news)
{
    news.mended << year;
    // When the link-in read no history lines, every visit whose line awaited a mend is reported as
    // unconfirmed.
    if (linked.historyLines == 0)
        news.unconfirmedVisits << waiting.linesAwaitingMend;
    news.unconfirmedFiles << linked.unconfirmed;
}

QMap<QString, QList<int>> HistoryMend::waitingVisits() const
{
    QMap<QString, QList<int>> visits;
    for (auto it = years_.cbegin(); it != years_.cend(); ++it) {
        QList<int> numbers = it->numbers;
        // The copies are sorted so the order of add calls does not show, and QMap orders the years
        // by their text.
        std::sort(numbers.begin(), numbers.end());
        visits.insert(it.key(), numbers);
    }
    return visits;
}

// ---------------------------------------------------------------- messages

QString MendWaitingMessage(const QString& number, bool lineAwaitsMend, plat::LockBusy why)
{
    const QString cause = lineAwaitsMend ? QStringLiteral("履歴への書き込みを確認できなかったため")
                                         : QStringLiteral("他の端末の保存と重なったため");
    // The first string is chosen for a live lock holder; every other busy cause gets the
    // shared-folder text.
    const QString until = why == plat::LockBusy::HolderSeen
                              ? QStringLiteral("修復は、他の端末の保存が終わりしだい行われます。")
                              : QStringLiteral("修復は、共有フォルダが応答しだい行われます。");
    return QStringLiteral("書類番号 %1 を登録しましたが、%2、履歴を修復しています。\n%3もう一度登録しないで下さい。")
        .arg(number, cause, until);
}

QString MendWaitingNote(bool anotherTerminal)
{
    return anotherTerminal ? QStringLiteral("（履歴を修復するため、他の端末の保存が終わるのを待っています…）")
                           : QStringLiteral("（履歴を修復するため、共有フォルダの応答を待っています…）");
}

QString MendRemedy(const QString& year, const QString& currentYear)
{
    // Only the current year is given the text of the automatic mend; any other year gets the text
    // naming that year.
    if (year == currentYear)
        return QStringLiteral("履歴は、次の起動時か、3分間操作がないときに修復されます。");
    return QStringLiteral("「利用記録の一覧」で%1年度の「履歴データ再構成」を実行して下さい。").arg(year);
}

QString MendFailedMessage(const QString& year, const QString& currentYear, const QString& error)
{
    return QStringLiteral("履歴を修復できませんでした。\n%1\n%2").arg(error, MendRemedy(year, currentYear));
}

QString MendOverdueMessage(const QString& year, const QString& currentYear)
{
    return QStringLiteral("履歴 %1 を修復できません。共有フォルダが応答しません。\n"
                          "修復は、共有フォルダが応答しだい行われます。修復の前に終了した場合、%2")
        .arg(plat::windowsPath(tavor::RirekiPath(year)), MendRemedy(year, currentYear));
}

QString MendUnconfirmedMessage(const QString& file)
{
    return QStringLiteral("履歴を修復しました。\n%1\nTavorの管理者に連絡をお願いします")
        .arg(plat::PlatformError(plat::PlatformError::Kind::Unconfirmed, file).message());
}

QString MendLeftMessage(const QMap<QString, QList<int>>& waiting, const QString& currentYear)
{
    QString text = QStringLiteral("履歴の修復が終わっていないため、次の記録が履歴に載っていないことがあります。");
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        QStringList numbers;
        // Numbers are written through RecordNumberText and joined by an ideographic comma, one
        // paragraph per year in key order.
        for (int number : *it)
            numbers << tavor::RecordNumberText(number);
        text += QStringLiteral("\n%1年度 書類番号 %2\n%3").arg(it.key(), numbers.join(QStringLiteral("、")),
                                                              MendRemedy(it.key(), currentYear));
    }
    return text;
}

} // namespace carelog
