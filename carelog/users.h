#pragma once
// The health room's management users (tvhoken_user.txt) and the login check.
#include "common/linefile.h"

#include <QString>
#include <QStringList>

namespace carelog {

// The account that a missing users file is created with: user name and
// initial password are both "sickbaymgr".
inline const QString kDefaultUser = QStringLiteral("sickbaymgr");
QString DefaultUserLine();

// Reads the users file into `users`; when it is missing, `users` holds only
// the default account and the file is created from it. Returns 0.
int LoadHokenUsers(tavor::LineList& users);

inline const QString kUnknownUserMessage = QStringLiteral("ユーザー名が違います！");
inline const QString kWrongPasswordMessage = QStringLiteral("パスワードが一致しません！");

struct LoginCheck {
    int result = -1; // 1 accepted, -1 user name empty or unknown, -2 password empty or wrong
    QString message; // to show, or empty
};
// Checks a typed user name and password against the users list: a line that
// begins with the name and a comma, of exactly two fields, whose second field
// is the scrambled password. A password that cannot be scrambled (a character
// outside the scrambler's classes, or too long for its tables) never matches.
LoginCheck CheckLogin(const QStringList& users, const QString& user, const QString& password);

} // namespace carelog
