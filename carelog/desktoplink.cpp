/*
 * Creates carelog's desktop launcher. The start folder is first turned from the host's form into
 * the suite's drive-letter form. The program and working folder of the launcher are derived from
 * that, then turned back into host paths for the checks and for the link itself.
 */
#include "desktoplink.h"

#include "common/datatree.h"
#include "common/launch.h"
#include "platform/paths.h"
#include "platform/shelllink.h"

#include <QDir>
#include <QFileInfo>

namespace carelog {

DesktopLinkPaths DesktopLinkTarget(const QString& startFolder, bool uncFlag)
{
    const QString exe = tavor::kCarelog.exeName;
    if (uncFlag)
        return {startFolder + u'\\' + exe, startFolder + u'\\'};
    const QString folder = tavor::kProgramFolder + u'\\';
    // Only a start such as "D:..." yields a drive. Any other folder leaves the drive empty, so the
    // paths are rooted at the current drive.
    const bool lettered = startFolder.size() >= 2 && startFolder.at(0).isLetter() && startFolder.at(1) == u':';
    const QString drive = lettered ? startFolder.left(2) : QString();
    return {drive + folder + exe, drive + folder};
}

QString SuiteFolderOf(const QString& hostFolder)
{
    const QString drives = plat::drivesFolder() + u'/';
    const QString folder = QDir::cleanPath(hostFolder);
    if (!folder.startsWith(drives))
        return hostFolder;
    // For a cleaned folder "<drives>/d/Tavor/Work", the rest is "d/Tavor/Work", the letter is "d"
    // and the result is "D:\Tavor\Work". The bare "<drives>/d" gives "D:\".
    const QString rest = folder.mid(drives.size());
    const QString letter = rest.section(u'/', 0, 0);
    if (letter.size() != 1 || !letter.at(0).isLetter())
        return hostFolder;
    QString path = rest.mid(1);
    path.replace(u'/', u'\\');
    return letter.toUpper() + u':' + (path.isEmpty() ? QStringLiteral("\\") : path);
}

void MakeDesktopLink(const QString& startFolder, bool uncFlag)
{
    const DesktopLinkPaths paths = DesktopLinkTarget(SuiteFolderOf(startFolder), uncFlag);
    const QString desktop = plat::desktopFolder();
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir())
        return;
    const QFileInfo link(desktop + u'/' + kDesktopLinkFile);
    // isSymLink also catches a link whose target is gone, which exists() reports as absent.
    if (link.exists() || link.isSymLink())
        return;
    // On this system the program file has no ".exe".
    QString target = paths.target;
    target.chop(int(qstrlen(".exe")));
    const QFileInfo program(plat::hostPath(target));
    // A missing or non-executable program file leaves the desktop without a link.
    if (!program.isFile() || !program.isExecutable())
        return;
    plat::CreateShellLink(link.absoluteFilePath(), program.absoluteFilePath(), {},
                          QDir::cleanPath(plat::hostPath(paths.workingFolder)), kDesktopLinkDescription);
}

} // namespace carelog
