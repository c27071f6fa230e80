#pragma once
// The rules of the staff register's records: numbers, the checks of a typed
// record, writing and deleting a grid row.
#include "userfile.h"

#include <QString>
#include <optional>

namespace staffreg {

inline const QString kNoRowMessage = QStringLiteral("データの整理番号が不明です！最初からやり直して下さい。");
inline const QString kEmptyInputMessage = QStringLiteral("未入力のデータがあります！");
inline const QString kDuplicateMessage = QStringLiteral("職員番号が重複しています。");
inline const QString kRegisterFullMessage =
    QStringLiteral("職員データが999件に達しているため、これ以上追加できません。");

// 1 when some record holds exactly `usernum` as its staff number, else 0.
int UserNumExists(const std::vector<UserRecord>& rows, const QString& usernum);

// The first grid row without a record; 0 when all 999 rows are filled.
int FirstFreeRow(const std::vector<UserRecord>& rows);

// The proposed staff number: the highest decimal value among the staff
// numbers, at least 1000, plus 1.
int NextStaffNumber(const std::vector<UserRecord>& rows);

enum class WriteKind { Add, Edit };

// Checks a record as the input panel holds it (kPassword as typed) for the target row and builds the record to store
// (the password scrambled). The refusal message, in this order: no target
// row (or, for an add, a row that holds a record), an empty staff number or
// name, a duplicate staff number (add only), a password that cannot be
// stored, a field that would not read back from a file in `encoding`.
struct CheckedUser {
    UserRecord record;
    QString refusal; // empty when the record may be written
};
CheckedUser CheckUserInput(const UserRecord& typed, int targetRow, WriteKind kind, const StaffRegister& reg);

// The message that refuses `value` for the field `field` when it would not
// read back from the file; empty when it would.
QString FieldRefusal(int field, const QString& value, tavor::Encoding encoding);

// Writes `record` into grid row `row` (a record's row, or the first free
// row). False when the row is neither.
bool WriteRecord(std::vector<UserRecord>& rows, int row, const UserRecord& record);

// Removes the record of grid row `row`; the following records move up one
// row. A row without a record changes nothing.
void DeleteRecord(std::vector<UserRecord>& rows, int row);

// The grid's column titles, columns 0 to 11.
const QStringList& UserColumnTitles();

} // namespace staffreg
