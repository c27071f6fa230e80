#pragma once
// The two affiliation lists \TavorData\ENV\tvsys_syokuin_syozoku1.txt and
// ...2.txt, always on the current drive: one item "<number>:<name>" a line.
#include "common/linefile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace staffreg {

// The items a list offers while it has no file.
const QStringList& SyozokuDefaultItems(int list);

// One list: its working copy (the settings panel's list box, remembering the
// encoding of its file) and the items of the input panel's combo box, which
// change only with a load or a save of the file. A list whose file exists
// but could not be read is unread: no save replaces that file.
struct SyozokuList {
    tavor::LineList items;
    QStringList comboItems;
    bool unread = false;
};
using SyozokuLists = std::array<SyozokuList, 2>;

// The list that a choice names: 1 for list 1, any other value for list 2.
int SyozokuListNumber(int choice);
SyozokuList& ChosenList(SyozokuLists& lists, int choice);
const SyozokuList& ChosenList(const SyozokuLists& lists, int choice);

// Fills the chosen list from its file, or from the default items when it
// has no file (no file is written). Returns 0. Throws plat::PlatformError
// when the file cannot be read: the list box is then left as it was, the
// combo offers no item, and the list is unread.
int LoadSyozokuList(int choice, SyozokuLists& lists);

// SaveSyozokuList's result for an unread list: the file is not touched.
constexpr int kSyozokuListUnread = -2;
// Removes the empty items of the chosen list, writes its items as the whole
// file and reloads its combo items from the file: 0, or -1 when the file does
// not exist afterwards (the combo items are kept), or kSyozokuListUnread
// (nothing done). Throws plat::PlatformError when the file cannot be written.
int SaveSyozokuList(int choice, SyozokuLists& lists);

// The messages after a save of the chosen list: saved, not there afterwards,
// and refused because the list's file could not be read at start.
QString SyozokuSavedMessage(int choice);
QString SyozokuNotSavedMessage(int choice);
QString SyozokuUnreadMessage(int choice);

// The number proposed for a new item: the highest decimal value of the
// non-empty items, at least 0, plus 1; none when that passes the largest
// decimal value, 2147483647.
std::optional<int> NextSyozokuNumber(const QStringList& items);
inline const QString kNoMoreItemNumbersMessage =
    QStringLiteral("項目番号が2147483647に達しているため、これ以上項目を追加できません。");

// An item split at its first ":"; without one, the whole item is the name.
struct SyozokuParts {
    bool separated = false;
    QString number;
    QString name;
};
SyozokuParts SplitSyozokuItem(const QString& item);

inline const QString kNoSeparatorMessage = QStringLiteral(
    "項目セパレータの無いデータです！\n"
    "削除するか、項目名に「項目番号:項目名」の形で入力して編集ボタンをクリックして下さい。");

// The item that "追加" appends: number, ":" and name.
QString NewSyozokuItem(const QString& number, const QString& name);
// The item that "編集" stores: the name as typed when it holds a ":", else
// number, ":" and name.
QString EditedSyozokuItem(const QString& number, const QString& name);

// The message that refuses an item of the chosen list which would not read
// back as a staff record's field; empty when it would.
QString SyozokuItemRefusal(int choice, const QString& item);

} // namespace staffreg
