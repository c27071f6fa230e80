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
        if (fields.at(0) == u"1") {
            result.drive = fields.at(1);
            if (fields.at(1) != u"0")
                result.namedDrive = fields.at(1);
        }
        else if (fields.at(0) == u"2")
            result.number = fields.at(1);
    }
    return result;
}

QString DataRootOfDrive(const QString& drive)
{
    if (drive.isEmpty() || drive == u"0")
        return {};
    return drive + QLatin1Char(':');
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
    if (read.drive)
        info.dataRoot = DataRootOfDrive(*read.drive);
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
