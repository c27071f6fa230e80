#pragma once
// The rules of the staff register's records: numbers, the checks of a typed
// record, writing and deleting a grid row.
#include "userfile.h"

#include "common/storedfield.h"

#include <QString>
#include <optional>

namespace staffreg {

inline const QString kNoRowMessage = QStringLiteral("データの整理番号が不明です！最初からやり直して下さい。");
inline const QString kEmptyInputMessage = QStringLiteral("未入力のデータがあります！");
inline const QString kDuplicateMessage = QStringLiteral("職員番号が重複しています。");
inline const QString kRegisterFullMessage =
    QStringLiteral("職員データが999件に達しているため、これ以上追加できません。");
inline const QString kNoMoreNumbersMessage =
    QStringLiteral("職員番号が2147483647に達しているため、自動発番できません。職員番号を入力して下さい。");

// 1 when some record holds exactly `usernum` as its staff number, else 0.
int UserNumExists(const std::vector<UserRecord>& rows, const QString& usernum);

// The first grid row without a record; 0 when all 999 rows are filled.
int FirstFreeRow(const std::vector<UserRecord>& rows);

// The proposed staff number: the highest decimal value among the staff
// numbers, at least 1000, plus 1; none when that passes the largest decimal
// value, 2147483647.
std::optional<int> NextStaffNumber(const std::vector<UserRecord>& rows);

// How a record reaches its row from the input panel: "追加" or "編集".
enum class WriteKind { Add, Edit };

// A record as it is to be written into its row, or why it is refused.
struct CheckedUser {
    UserRecord record;
    QString refusal; // empty when the record may be written
};

// Checks a record as the input panel holds it (kPassword as typed) for the
// target row and builds the record to store: each field in its stored form
// (a blank in the name or its reading as "　"), the password scrambled. The
// refusal message, in this order: no target row (or, for an add, a row that
// holds a record), an empty staff number or name, a duplicate staff number
// (add only), a password that cannot be stored, a field that would not read
// back (naming the row and the field).
CheckedUser CheckUserInput(const UserRecord& typed, int targetRow, WriteKind kind, const StaffRegister& reg);

// Checks the text typed into field `field` of record row `row` in the grid,
// by the same rules as "追加": no empty staff number or name, a staff number
// typed into its cell that no other record holds, a password typed as such
// and scrambled, a field that reads back. The record to store, or the
// refusal.
CheckedUser CheckCellEdit(const StaffRegister& reg, int row, int field, const QString& typed);

// How a field stores a typed text: the name and its reading as names, every
// other field as it stands.
tavor::FieldKind UserFieldKind(int field);

// Writes `record` into grid row `row` (a record's row, or the first free
// row). False when the row is neither.
bool WriteRecord(std::vector<UserRecord>& rows, int row, const UserRecord& record);

// Removes the record of grid row `row`; the following records move up one
// row. A row without a record changes nothing.
void DeleteRecord(std::vector<UserRecord>& rows, int row);

// The grid's column titles, columns 0 to 11.
const QStringList& UserColumnTitles();

} // namespace staffreg
