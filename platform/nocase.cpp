#include "nocase.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>

namespace plat {

namespace {

// The stored name of `name` in the host folder `folder`, or empty.
QString storedName(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return name;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString findNoCase(const QString& path)
{
    const bool withDrive = path.size() >= 2 && path.at(1) == QLatin1Char(':');
    const QString prefix = withDrive ? path.left(2) : QString();
    QString host = hostPath(prefix + QLatin1Char('\\'));
    if (!QFileInfo(host).isDir())
        return {};
    QString found = prefix;
    const QStringList parts = path.mid(prefix.size()).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
        const QString stored = storedName(host, part);
        if (stored.isEmpty())
            return {};
        host += QLatin1Char('/') + stored;
        found += QLatin1Char('\\') + stored;
    }
    return parts.isEmpty() ? found + QLatin1Char('\\') : found;
}

} // namespace plat
