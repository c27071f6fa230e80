#pragma once
// The two affiliation lists \TavorData\ENV\tvsys_syokuin_syozoku1.txt and
// ...2.txt, always on the current drive: one item "<number>:<name>" a line.
#include "common/linefile.h"

#include <QString>
#include <QStringList>
#include <array>

namespace staffreg {

// The items a list offers while it has no file.
const QStringList& SyozokuDefaultItems(int list);

// One list: its working copy (the settings panel's list box, remembering the
// encoding of its file) and the items of the input panel's combo box, which
// change only with a load or a save of the file.
struct SyozokuList {
    tavor::LineList items;
    QStringList comboItems;
};
using SyozokuLists = std::array<SyozokuList, 2>;

// The list that a choice names: 1 for list 1, any other value for list 2.
int SyozokuListNumber(int choice);
SyozokuList& ChosenList(SyozokuLists& lists, int choice);
const SyozokuList& ChosenList(const SyozokuLists& lists, int choice);

// Fills both lists from their files, or from the default items where a list
// has no file (no file is written). Returns 0.
int LoadSyozokuLists(SyozokuLists& lists);

// Removes the empty items of the chosen list, writes its items as the whole
// file and reloads its combo items from the file: 0, or -1 when the file does
// not exist afterwards (the combo items are kept). Throws
// plat::PlatformError when the file cannot be written.
int SaveSyozokuList(int choice, SyozokuLists& lists);

// The message after a save of the chosen list.
QString SyozokuSavedMessage(int choice);
QString SyozokuNotSavedMessage(int choice);

// The number proposed for a new item: the highest decimal value of the
// non-empty items, at least 0, plus 1.
int NextSyozokuNumber(const QStringList& items);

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

// The message that refuses an item which would not read back as a staff
// record's field; empty when it would.
QString SyozokuItemRefusal(const QString& item, tavor::Encoding encoding);

} // namespace staffreg
