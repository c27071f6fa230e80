#include "host.h"

#include <pwd.h>
#include <unistd.h>

namespace plat {

QString computerName()
{
    char buffer[256] = {};
    QString name;
    if (::gethostname(buffer, sizeof buffer - 1) == 0)
        name = QString::fromLocal8Bit(buffer);
    if (name.isEmpty())
        name = QStringLiteral("LOCALHOST");
    return name.section(QLatin1Char('.'), 0, 0).toUpper();
}

QString userName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace plat
