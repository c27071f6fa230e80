/*
 * Reads the terminal file's drive and number lines and folds them into a TanmatuInfo. The drive
 * field becomes a data root that is either a letter with a colon or empty.
 */
#include "tanmatu.h"

#include "textrules.h"
#include "platform/files.h"

namespace tavor {

TanmatuLines ParseTanmatuLines(const QStringList& lines)
{
    TanmatuLines result;
    for (const QString& line : lines) {
        const QStringList fields = SplitCommaText(line);
        if (fields.size() != 2)
            continue;
        // Keys compare as text, so "01" is skipped; the lines "1,D" then "1,0" leave drive as "0"
        // but namedDrive as "D".
        if (fields.at(0) == u"1") {
            result.drive = fields.at(1);
            if (IsDriveLetter(fields.at(1)))
                result.namedDrive = fields.at(1);
        }
        else if (fields.at(0) == u"2")
            result.number = fields.at(1);
    }
    return result;
}

bool IsDriveLetter(const QString& drive)
{
    if (drive.size() != 1)
        return false;
    const char16_t c = drive.at(0).unicode();
    // Only ASCII letters count, so a full-width Ｄ is no drive letter.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsBadDriveField(const QString& drive)
{
    return drive != u"0" && !IsDriveLetter(drive);
}

QString DataRootOfDrive(const QString& drive)
{
    if (!IsDriveLetter(drive))
        return {};
    return drive + QLatin1Char(':');
}

QString BadDriveMessage(const QString& drive)
{
    return QStringLiteral("端末設定ファイルのデータドライブ「%1」はドライブ名（Ａ～Ｚの１文字）ではありません。").arg(drive);
}

QString BadDriveCurrentDriveMessage(const QString& drive)
{
    return BadDriveMessage(drive) + QStringLiteral("\n現在のドライブのデータを使用します。");
}

QString TanmatuInfo::numberLabel() const
{
    return number ? QStringLiteral("端末番号：") + *number : QString();
}

int LoadTanmatuInfo(TanmatuInfo& info, LineList& work)
{
    if (!plat::fileExists(kTanmatuPath))
        return -1;
    loadLineFile(kTanmatuPath, work);
    const TanmatuLines read = ParseTanmatuLines(work.lines);
    if (read.drive) {
        info.dataRoot = DataRootOfDrive(*read.drive);
        // A drive line that was read replaces the root and the bad-drive note together: "0" gives
        // an empty root and no note, while a path gives an empty root and keeps the path in
        // badDrive.
        info.badDrive.reset();
        if (IsBadDriveField(*read.drive))
            info.badDrive = read.drive;
    }
    if (read.number)
        info.number = read.number;
    return 0;
}

int LoadTanmatuInfo(TanmatuInfo& info)
{
    LineList work;
    return LoadTanmatuInfo(info, work);
}

} // namespace tavor
