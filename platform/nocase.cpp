#include "nocase.h"

#include "files.h"
#include "paths.h"

#include <QFile>
#include <algorithm>
#include <optional>

namespace plat {

namespace {

// The names in the folder `folder` (a program path) in name order; none when
// the system says it is not there. Throws as forEachEntry does.
std::optional<QStringList> namesIn(const QString& folder)
{
    QStringList names;
    if (!forEachEntry(folder, [&names](const char* name, bool) { names << QFile::decodeName(name); }))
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
