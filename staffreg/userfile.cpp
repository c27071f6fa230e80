/*
 * Reads and writes the staff file. Loading reads the lines through tavor::loadLineFile, and
 * ApplyUserLines sorts them into records and kept lines. Saving joins each record with commas and
 * writes the records first and the kept lines last, in the encoding of the last load.
 */
#include "userfile.h"

#include "common/datatree.h"
#include "common/schoolsettings.h"
#include "common/textrules.h"
#include "platform/files.h"

namespace staffreg {

QString UserFilePath(const QString& dataRoot)
{
    // No separator is added: an empty root gives the drive-less path, and "E:" gives
    // E:\TavorData\ENV\tvuser.txt.
    return dataRoot + tavor::kStaffPath;
}

QString UserLine(const UserRecord& record)
{
    QStringList fields(record.begin(), record.end());
    return fields.join(QLatin1Char(','));
}

void ApplyUserLines(const QStringList& lines, StaffRegister& reg)
{
    reg.rows.clear();
    reg.keptLines.clear();
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        // A line becomes a record only when it splits into its fields and
        // is written back the same; any other line is kept as it stands.
        const QStringList fields = tavor::SplitCommaText(line);
        // The join check catches lines that split differently from a plain comma join, such as
        // quoted fields. Once 999 rows exist, every later record line is kept instead.
        if (fields.size() != kUserFieldCount || fields.join(QLatin1Char(',')) != line
            || reg.rows.size() >= std::size_t(kMaxUserRows)) {
            reg.keptLines.append(line);
            continue;
        }
        UserRecord record;
        std::copy(fields.begin(), fields.end(), record.begin());
        reg.rows.push_back(record);
    }
}

int LoadUserFile(const QString& path, StaffRegister& reg)
{
    tavor::LineList list;
    try {
        // The existence check sits inside the try, so a failure there also marks the register
        // unread. A missing file returns -1 and leaves the unread flag as it was.
        if (!plat::fileExists(path))
            return -1;
        tavor::loadLineFile(path, list);
    } catch (...) {
        reg.unread = true;
        throw;
    }
    ApplyUserLines(list.lines, reg);
    reg.encoding = list.encoding;
    reg.unread = false;
    return 0;
}

int SaveUserFile(const QString& path, const StaffRegister& reg)
{
    if (reg.unread)
        return kUserFileUnread;
    // The unread check comes before the empty check. 9 is returned even when kept lines exist, so
    // kept lines are never written on their own.
    if (reg.rows.empty())
        return 9;
    tavor::LineList list;
    list.encoding = reg.encoding;
    for (const UserRecord& record : reg.rows)
        list.lines.append(UserLine(record));
    list.lines.append(reg.keptLines);
    tavor::saveLineFile(path, list);
    // -1 covers a saveLineFile call that returned without throwing but left no file behind.
    return plat::fileExists(path) ? 0 : -1;
}

int ReadSchoolName(const QString& dataRoot, QString& name)
{
    tavor::SchoolSettings settings;
    if (tavor::ReadSchoolSettings(settings, dataRoot) == -1)
        return -1;
    if (settings.school)
        name = *settings.school;
    return 0;
}

} // namespace staffreg
