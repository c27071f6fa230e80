#include "users.h"

#include "common/datatree.h"

#include "common/passscramble.h"
#include "common/textrules.h"
#include "platform/files.h"

namespace carelog {

QString DefaultUserLine()
{
    return kDefaultUser + u',' + tavor::PassScramble(kDefaultUser, 1);
}

int LoadHokenUsers(tavor::LineList& users)
{
    if (plat::fileExists(tavor::kHokenUserPath)) {
        tavor::loadLineFile(tavor::kHokenUserPath, users);
        return 0;
    }
    users.lines = QStringList{DefaultUserLine()};
    tavor::saveLineFile(tavor::kHokenUserPath, users);
    return 0;
}

LoginCheck CheckLogin(const QStringList& users, const QString& user, const QString& password)
{
    if (user.isEmpty())
        return {-1, {}};
    if (password.isEmpty())
        return {-2, {}};
    const QString key = user + u',';
    const QString scrambled = tavor::PassScramble(password, 1);
    bool known = false;
    for (const QString& line : users) {
        if (!line.startsWith(key))
            continue;
        known = true;
        const QStringList fields = tavor::SplitCommaText(line);
        if (!scrambled.isEmpty() && fields.size() == 2 && fields.at(1) == scrambled)
            return {1, {}};
    }
    if (!known)
        return {-1, kUnknownUserMessage};
    return {-2, kWrongPasswordMessage};
}

} // namespace carelog
