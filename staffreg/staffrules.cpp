#include "staffrules.h"

#include "common/passscramble.h"
#include "common/storedfield.h"
#include "common/textrules.h"

#include <algorithm>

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

int NextStaffNumber(const std::vector<UserRecord>& rows)
{
    int highest = 1000;
    for (const UserRecord& record : rows) {
        if (record[kUsernum].isEmpty())
            break;
        highest = std::max(highest, int(tavor::DecimalValue(record[kUsernum])));
    }
    return highest + 1;
}

QString FieldRefusal(int field, const QString& value, tavor::Encoding encoding)
{
    if (tavor::ReadsBackAsField(value, encoding))
        return {};
    return tavor::UnstorableFieldMessage(UserColumnTitles().at(field + 1));
}

CheckedUser CheckUserInput(const UserRecord& f, int targetRow, WriteKind kind, const StaffRegister& reg)
{
    const bool recordRow = targetRow >= 1 && targetRow <= int(reg.rows.size());
    const bool freeRow = targetRow >= 1 && targetRow == FirstFreeRow(reg.rows);
    if (!(freeRow || (kind == WriteKind::Edit && recordRow)))
        return {{}, kNoRowMessage};
    if (f[kUsernum].isEmpty() || f[kUsername].isEmpty())
        return {{}, kEmptyInputMessage};
    if (kind == WriteKind::Add && UserNumExists(reg.rows, f[kUsernum]) == 1)
        return {{}, kDuplicateMessage};
    const tavor::ScrambledPassword password = tavor::ScrambleTypedPassword(f[kPassword]);
    if (!password.refusal.isEmpty())
        return {{}, password.refusal};
    CheckedUser checked{f, QString()};
    checked.record[kPassword] = password.scrambled;
    for (int field = 0; field < kUserFieldCount; ++field) {
        const QString refusal = FieldRefusal(field, checked.record[field], reg.encoding);
        if (!refusal.isEmpty())
            return {{}, refusal};
    }
    return checked;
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
