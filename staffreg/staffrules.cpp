#include "staffrules.h"

#include "common/passscramble.h"
#include "common/storedfield.h"
#include "common/textrules.h"

#include <algorithm>
#include <limits>

namespace staffreg {

int UserNumExists(const std::vector<UserRecord>& rows, const QString& usernum)
{
    const bool found = std::any_of(rows.begin(), rows.end(),
                                   [&](const UserRecord& record) { return record[kUsernum] == usernum; });
    return found ? 1 : 0;
}

int FirstFreeRow(const std::vector<UserRecord>& rows)
{
    return rows.size() < std::size_t(kMaxUserRows) ? int(rows.size()) + 1 : 0;
}

std::optional<int> NextStaffNumber(const std::vector<UserRecord>& rows)
{
    qint64 highest = 1000;
    for (const UserRecord& record : rows) {
        if (record[kUsernum].isEmpty())
            break;
        highest = std::max(highest, qint64(tavor::DecimalValue(record[kUsernum])));
    }
    if (highest + 1 > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int(highest + 1);
}

tavor::FieldKind UserFieldKind(int field)
{
    return field == kUsername || field == kUseryomi ? tavor::FieldKind::Name : tavor::FieldKind::Plain;
}

namespace {

// Whether a record other than the one of row `exceptRow` holds `number`.
bool numberTaken(const StaffRegister& reg, const QString& number, int exceptRow)
{
    for (std::size_t i = 0; i < reg.rows.size(); ++i) {
        if (int(i) + 1 != exceptRow && reg.rows[i][kUsernum] == number)
            return true;
    }
    return false;
}

// What a record's checks test besides its fields.
struct RecordChecks {
    bool numberUnique = false; // no other record may hold the staff number
    bool passwordTyped = false; // the password is as typed: scrambled here
};

// The checks that follow the target row's, for the record to write into
// row `row`, its fields as typed (the password as `checks` says).
CheckedUser checkRecord(UserRecord record, int row, RecordChecks checks, const StaffRegister& reg)
{
    for (int field = 0; field < kUserFieldCount; ++field)
        record[field] = tavor::StoredFieldText(record[field], UserFieldKind(field));
    if (record[kUsernum].isEmpty() || record[kUsername].isEmpty())
        return {{}, kEmptyInputMessage};
    if (checks.numberUnique && numberTaken(reg, record[kUsernum], row))
        return {{}, kDuplicateMessage};
    if (checks.passwordTyped) {
        const tavor::ScrambledPassword password = tavor::ScrambleTypedPassword(record[kPassword]);
        if (!password.refusal.isEmpty())
            return {{}, password.refusal};
        record[kPassword] = password.scrambled;
    }
    for (int field = 0; field < kUserFieldCount; ++field) {
        if (!tavor::ReadsBackAsField(record[field]))
            return {{}, tavor::UnstorableFieldMessage(
                            QStringLiteral("%1行目の%2").arg(row).arg(UserColumnTitles().at(field + 1)))};
    }
    return {record, QString()};
}

} // namespace

CheckedUser CheckUserInput(const UserRecord& f, int targetRow, WriteKind kind, const StaffRegister& reg)
{
    const bool recordRow = targetRow >= 1 && targetRow <= int(reg.rows.size());
    const bool freeRow = targetRow >= 1 && targetRow == FirstFreeRow(reg.rows);
    if (!(freeRow || (kind != WriteKind::Add && recordRow)))
        return {{}, kNoRowMessage};
    // An add takes a free row, so no record is passed over in the test.
    return checkRecord(f, targetRow, {kind == WriteKind::Add, true}, reg);
}

CheckedUser CheckCellEdit(const StaffRegister& reg, int row, int field, const QString& typed)
{
    if (row < 1 || row > int(reg.rows.size()) || field < 0 || field >= kUserFieldCount)
        return {{}, kNoRowMessage};
    UserRecord record = reg.rows[std::size_t(row - 1)];
    record[field] = typed;
    // Only an edit of the staff number itself is tested for a duplicate: a
    // record that shares its number with another ("編集" makes no test)
    // keeps the other fields editable.
    return checkRecord(record, row, {field == kUsernum, field == kPassword}, reg);
}

bool WriteRecord(std::vector<UserRecord>& rows, int row, const UserRecord& record)
{
    if (row >= 1 && row <= int(rows.size())) {
        rows[std::size_t(row - 1)] = record;
        return true;
    }
    if (row >= 1 && row == FirstFreeRow(rows)) {
        rows.push_back(record);
        return true;
    }
    return false;
}

void DeleteRecord(std::vector<UserRecord>& rows, int row)
{
    if (row >= 1 && row <= int(rows.size()))
        rows.erase(rows.begin() + (row - 1));
}

const QStringList& UserColumnTitles()
{
    static const QStringList titles = {
        QStringLiteral("番号"),     QStringLiteral("職員番号"), QStringLiteral("氏名"),
        QStringLiteral("氏名ヨミ"), QStringLiteral("所属１"),   QStringLiteral("所属２"),
        QStringLiteral("ﾕｰｻﾞｰ名"),  QStringLiteral("パスワード"), QStringLiteral("資格"),
        QStringLiteral("状態"),     QStringLiteral("転入"),     QStringLiteral("転出")};
    return titles;
}

} // namespace staffreg
