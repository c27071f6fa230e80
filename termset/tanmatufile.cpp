/*
 * Reads and writes the local terminal file, whose two lines are "1,<drive>" and "2,<number>", and
 * keeps the terminal registry on the data drive, whose lines are "<number>,<computer name>".
 * ReadTanmatuFile fills a TermsetState through setNoDriveName and setDrive, so noDriveName,
 * dataRoot and driveLabel are set together. FreeTanmatuNum picks an unused number from the
 * registry lines, and RegistTanmatuList replaces or appends this computer's line.
 */
#include "tanmatufile.h"

#include "common/linefile.h"
#include "common/tanmatu.h"
#include "common/textrules.h"
#include "platform/host.h"
#include "platform/files.h"

#include <array>

namespace termset {

using tavor::kTanmatuPath;

QString DrivePlacedText(const QString& letter)
{
    return letter + QStringLiteral(": ドライブに配置");
}

namespace {

void setNoDriveName(TermsetState& state)
{
    state.noDriveName = true;
    state.driveLabel = kNoDriveNameText;
    // driveLetter is left in place, so a letter read earlier is still there if the box is later
    // cleared.
    state.dataRoot.clear();
}

void setDrive(TermsetState& state, const QString& letter)
{
    state.noDriveName = false;
    state.driveLetter = letter;
    state.dataRoot = tavor::DataRootOfDrive(letter);
    state.driveLabel = letter.isEmpty() ? kPickDriveText : DrivePlacedText(letter);
}

} // namespace

int32_t ReadTanmatuFile(TermsetState& state)
{
    plat::createFolder(tavor::kLocalTavorFolder);
    plat::createFolder(tavor::kLocalEnvFolder);
    // A missing file is created with the defaults, and createdDefaults is set.
    if (plat::fileExists(kTanmatuPath)) {
        tavor::LineList list;
        tavor::loadLineFile(kTanmatuPath, list);
        const tavor::TanmatuLines read = tavor::ParseTanmatuLines(list.lines);
        // The named letter is taken before the drive field is judged. A "0" field keeps it, but an
        // invalid field clears it through setDrive.
        if (read.namedDrive)
            state.driveLetter = *read.namedDrive;
        if (read.drive) {
            state.badDrive.reset();
            // "0" means no drive name. A valid letter selects that drive. Anything else leaves an
            // empty letter with the kPickDriveText label and keeps the read value in badDrive for
            // the start-up message.
            if (*read.drive == u"0") {
                setNoDriveName(state);
            } else if (tavor::IsDriveLetter(*read.drive)) {
                setDrive(state, *read.drive);
            } else {
                setDrive(state, QString()); // read as no drive letter
                state.badDrive = read.drive;
            }
        }
        if (read.number)
            state.tanmatuNum = *read.number;
        return 0;
    }
    setNoDriveName(state);
    state.tanmatuNum = QStringLiteral("0");
    state.createdDefaults = true;
    tavor::saveLineFile(kTanmatuPath, tavor::LineList{{"1,0", "2,0"}});
    return 0;
}

int32_t FreeTanmatuNum(const QStringList& registryLines)
{
    std::array<bool, 1000> taken{};
    for (const QString& line : registryLines) {
        const QStringList fields = tavor::SplitCommaText(line);
        // Lines without exactly two fields, and numbers outside 0 to 999, are ignored. Registry
        // lines "0,A", "1,B" and "5,C" give 2.
        if (fields.size() != 2)
            continue;
        const int32_t n = tavor::DecimalValue(fields.at(0));
        if (n >= 0 && n <= 999)
            taken[size_t(n)] = true;
    }
    for (size_t n = 0; n < taken.size(); ++n) {
        if (!taken[n])
            return int32_t(n);
    }
    return 0;
}

int32_t GetFreeTanmatuNum(const QString& dataRoot)
{
    const QString path = dataRoot + tavor::kTanmatuRegistryPath;
    if (!plat::fileExists(path))
        return -1;
    tavor::LineList list;
    tavor::loadLineFile(path, list);
    if (list.lines.isEmpty())
        return -2;
    return FreeTanmatuNum(list.lines);
}

QStringList WithRegistryEntry(QStringList lines, const QString& tanmatuNum, const QString& entry)
{
    for (QString& line : lines) {
        const QStringList fields = tavor::SplitCommaText(line);
        // Numbers are compared as text, so "07" does not match "7". Only the first matching line
        // is replaced.
        if (!fields.isEmpty() && fields.at(0) == tanmatuNum) {
            line = entry;
            return lines;
        }
    }
    lines << entry;
    return lines;
}

QString RegistryEntry(const QString& tanmatuNum, const QString& computerName)
{
    return tanmatuNum + QLatin1Char(',') + (computerName.isEmpty() ? QStringLiteral("----") : computerName);
}

int32_t RegistTanmatuList(const QString& dataRoot, const QString& tanmatuNum)
{
    plat::createFolder(dataRoot + tavor::kTavorDataFolder);
    plat::createFolder(dataRoot + tavor::kEnvFolder);
    const QString path = dataRoot + tavor::kTanmatuRegistryPath;
    tavor::LineList list;
    // A missing registry starts as an empty list and is created by the save.
    if (plat::fileExists(path))
        tavor::loadLineFile(path, list);
    list.lines = WithRegistryEntry(list.lines, tanmatuNum, RegistryEntry(tanmatuNum, plat::computerName()));
    tavor::saveLineFile(path, list);
    return 0;
}

QStringList TanmatuFileLines(bool noDriveName, const QString& driveLetter, const QString& tanmatuNum)
{
    return {noDriveName ? QStringLiteral("1,0") : QStringLiteral("1,") + driveLetter,
            QStringLiteral("2,") + tanmatuNum};
}

int32_t WriteTanmatuFile(bool noDriveName, const QString& driveLetter, const QString& tanmatuNum)
{
    tavor::saveLineFile(kTanmatuPath,
                        tavor::LineList{TanmatuFileLines(noDriveName, driveLetter, tanmatuNum)});
    // The result is judged only by whether the file exists after the save.
    return plat::fileExists(kTanmatuPath) ? 0 : -1;
}

} // namespace termset
