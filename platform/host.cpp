#include "host.h"

#include <pwd.h>
#include <unistd.h>

namespace plat {

QString computerName()
{
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    return computerNameOf(QByteArray(buffer));
}

QString computerNameOf(const QByteArray& hostName)
{
    const QString name = QString::fromLocal8Bit(hostName).section(QLatin1Char('.'), 0, 0).toUpper();
    // A machine without a name of its own answers with one of these.
    if (name == u"LOCALHOST" || name == u"(NONE)")
        return {};
    return name;
}

QString userName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace plat
