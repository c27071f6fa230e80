#include "nocase.h"

#include "files.h"
#include "paths.h"
#include "sharedio.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>

namespace plat {

namespace {

// Reads the names in the host folder `host` into `names`: 0, or the error
// that opening or reading it met.
int readNames(const QByteArray& host, QStringList& names)
{
    DIR* dir = ::opendir(host.constData());
    if (!dir)
        return errno;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << QFile::decodeName(name);
    }
    const int error = errno;
    ::closedir(dir);
    return error;
}

// The names in the folder `folder` (a program path) in name order; none when
// the system says it is not there. A listing that a share refuses for a
// moment is read again (see sharedio::tryThroughOutage); one that fails
// throws PlatformError (Read) naming the folder.
std::optional<QStringList> namesIn(const QString& folder)
{
    const QByteArray host = QFile::encodeName(hostPath(folder));
    QStringList names;
    int error = 0;
    const bool listed = sharedio::tryThroughOutage([&] {
        names.clear();
        error = readNames(host, names);
        if (error == 0 || sharedio::isMissingError(error))
            return sharedio::Attempt::Done;
        return sharedio::passingErrorAt(error, host) ? sharedio::Attempt::Passing : sharedio::Attempt::Failed;
    });
    if (!listed)
        throw PlatformError(PlatformError::Kind::Read, folder);
    if (error != 0)
        return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

// The stored name of `name` in the folder `folder` (a program path ending in
// '\'), or empty when there is none. A look or a listing that fails throws
// PlatformError (Read): a name that cannot be looked at is not missing.
QString storedName(const QString& folder, const QString& name)
{
    if (fileExists(folder + name))
        return name;
    const std::optional<QStringList> entries = namesIn(folder);
    if (!entries)
        return {};
    for (const QString& entry : *entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString findNoCase(const QString& path)
{
    const bool withDrive = path.size() >= 2 && path.at(1) == QLatin1Char(':');
    QString found = withDrive ? path.left(2) : QString();
    const QStringList parts = path.mid(found.size()).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!folderExists(found + QLatin1Char('\\')))
        return {};
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
        const QString stored = storedName(found + QLatin1Char('\\'), part);
        if (stored.isEmpty())
            return {};
        found += QLatin1Char('\\') + stored;
    }
    return parts.isEmpty() ? found + QLatin1Char('\\') : found;
}

} // namespace plat
