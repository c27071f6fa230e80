/*
 * Holds the rules for the two affiliation lists apart from any widget: which list a choice names,
 * the default items, loading and saving a list's file, and the text of its items. LoadSyozokuList
 * and SaveSyozokuList each work on one slot of a SyozokuLists array, keeping its working copy
 * (items), its combo items and its unread flag in step. A load that fails marks the list unread,
 * and from then on a save returns kSyozokuListUnread without writing, until a later load succeeds.
 * The item helpers split, build and check "<number>:<name>" texts for the settings panel.
 */
#include "syozoku.h"

#include "common/datatree.h"
#include "common/storedfield.h"
#include "common/textrules.h"
#include "platform/files.h"

#include <algorithm>
#include <limits>

namespace staffreg {

namespace {
// Choice 1 gives "所属１" and any other choice gives "所属２", the same mapping as SyozokuListNumber;
// the unread and refusal messages use this title.
QString listTitle(int choice) { return SyozokuListNumber(choice) == 1 ? QStringLiteral("所属１") : QStringLiteral("所属２"); }
} // namespace

// Both lists are built once as function statics and returned by reference. The duties list ends
// with an empty item, which a save drops.
const QStringList& SyozokuDefaultItems(int list)
{
    static const QStringList subjects = {
        QStringLiteral("0:無所属"), QStringLiteral("1:事務・管理"), QStringLiteral("2:国語"),
        QStringLiteral("3:社会"),   QStringLiteral("4:数学"),       QStringLiteral("5:理科"),
        QStringLiteral("6:外国語"), QStringLiteral("7:芸術"),       QStringLiteral("8:家庭"),
        QStringLiteral("9:保健体育"), QStringLiteral("10:講師"),    QStringLiteral("11:その他")};
    static const QStringList duties = {
        QStringLiteral("0:無所属"),  QStringLiteral("1:事務・管理"), QStringLiteral("2:総務"),
        QStringLiteral("3:教務"),    QStringLiteral("4:生徒指導"),   QStringLiteral("5:進路指導"),
        QStringLiteral("6:図書"),    QStringLiteral("7:１学年"),     QStringLiteral("8:２学年"),
        QStringLiteral("9:３学年"),  QStringLiteral("10:４学年"),    QStringLiteral("11:５学年"),
        QStringLiteral("12:６学年"), QString()};
    return SyozokuListNumber(list) == 1 ? subjects : duties;
}

int SyozokuListNumber(int choice)
{
    return choice == 1 ? 1 : 2;
}

SyozokuList& ChosenList(SyozokuLists& lists, int choice)
{
    // SyozokuListNumber yields only 1 or 2, so the index is 0 or 1; choice 0 or 3, for example,
    // gives index 1.
    return lists[std::size_t(SyozokuListNumber(choice) - 1)];
}

const SyozokuList& ChosenList(const SyozokuLists& lists, int choice)
{
    return lists[std::size_t(SyozokuListNumber(choice) - 1)];
}

int LoadSyozokuList(int choice, SyozokuLists& lists)
{
    const int list = SyozokuListNumber(choice);
    // list is already 1 or 2 here, so it picks the same slot as choice would.
    SyozokuList& target = ChosenList(lists, list);
    const QString path = tavor::SyozokuListPath(list);
    try {
        if (!plat::fileExists(path)) {
            // The defaults fill both the working copy and the combo, but nothing is written: the
            // file stays absent until a save.
            target.items.lines = SyozokuDefaultItems(list);
            target.comboItems = target.items.lines;
            target.unread = false;
            return 0;
        }
        tavor::loadLineFile(path, target.items);
    } catch (...) {
        // The school's items are unknown: the combo offers none, not the
        // defaults, so that no record is given an item of another list.
        target.comboItems.clear();
        // The flag is set before rethrowing, so the caller still sees the error and a later
        // SaveSyozokuList refuses to overwrite the file.
        target.unread = true;
        throw;
    }
    // Reached only after a successful read: the combo then mirrors the file, and clearing unread
    // lets a list whose earlier load failed be saved again.
    target.comboItems = target.items.lines;
    target.unread = false;
    return 0;
}

int SaveSyozokuList(int choice, SyozokuLists& lists)
{
    SyozokuList& target = ChosenList(lists, choice);
    // Checked before anything else, so an unread list keeps its empty items and its file
    // untouched.
    if (target.unread)
        return kSyozokuListUnread;
    const QString path = tavor::SyozokuListPath(SyozokuListNumber(choice));
    // Empty items are removed from the working copy itself, not only from what is written, so the
    // caller must re-show the list box even when the write then throws.
    target.items.lines.removeAll(QString());
    tavor::saveLineFile(path, target.items);
    if (!plat::fileExists(path))
        return -1;
    // The combo is taken from a fresh read of the file rather than from the working copy, so it
    // shows what was actually stored.
    tavor::LineList saved;
    tavor::loadLineFile(path, saved);
    target.comboItems = saved.lines;
    return 0;
}

QString SyozokuSavedMessage(int choice)
{
    return SyozokuListNumber(choice) == 1 ? QStringLiteral("所属１を更新しました。")
                                          : QStringLiteral("所属２を更新しました。");
}

QString SyozokuNotSavedMessage(int choice)
{
    return SyozokuListNumber(choice) == 1 ? QStringLiteral("所属１を更新できませんでした！")
                                          : QStringLiteral("所属２を更新できませんでした！");
}

QString SyozokuUnreadMessage(int choice)
{
    return SyozokuNotSavedMessage(choice) + QStringLiteral("\n%1のファイルを読み込めなかったため、保存していません。"
                                                            "ファイルを確かめてから、職員管理を起動し直して下さい。")
                                                 .arg(listTitle(choice));
}

std::optional<int> NextSyozokuNumber(const QStringList& items)
{
    // Starting at 0 means an empty list, or one holding only empty items, gives 1. qint64 lets
    // highest + 1 be tested past the int32 limit: highest 2147483646 gives 2147483647, while
    // highest 2147483647 gives none.
    qint64 highest = 0;
    for (const QString& item : items) {
        if (!item.isEmpty())
            highest = std::max(highest, qint64(tavor::DecimalValue(item)));
    }
    if (highest + 1 > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int(highest + 1);
}

SyozokuParts SplitSyozokuItem(const QString& item)
{
    // Only the first colon splits: "10:講師" gives "10" and "講師", and "a:b:c" gives number "a" and
    // name "b:c".
    const qsizetype colon = item.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {false, QString(), item};
    return {true, item.left(colon), item.mid(colon + 1)};
}

QString NewSyozokuItem(const QString& number, const QString& name)
{
    return number + QLatin1Char(':') + name;
}

QString EditedSyozokuItem(const QString& number, const QString& name)
{
    // A typed name that has its own colon replaces the whole item, so number "3" with name "4:数学"
    // stores "4:数学" and the number label is ignored.
    return name.contains(QLatin1Char(':')) ? name : NewSyozokuItem(number, name);
}

QString SyozokuItemRefusal(int choice, const QString& item)
{
    // An empty string means the item is accepted; callers test it with isEmpty.
    if (tavor::ReadsBackAsField(item))
        return {};
    return tavor::UnstorableFieldMessage(listTitle(choice) + QStringLiteral("の項目名"));
}

} // namespace staffreg
