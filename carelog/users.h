#pragma once
// The health room's management users (tvhoken_user.txt) and the login check.
#include "common/passscramble.h"
#include "common/linefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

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

// ---- the settings dialog's list of accounts

inline const QString kDuplicateUserMessage = QStringLiteral("既に同名のユーザーが登録されています！");
// The refusal of a user name that would not read back from its line.
QString BadUserNameMessage();
inline const QString kNoUsersMessage =
    QStringLiteral("ユーザーが１件も登録されていません！\nこのままでは誰もログインできないため、保存しません。");

// An account's line: the user name, a comma and the scrambled password.
QString HokenUserLine(const QString& user, const QString& password);

// Why the account typed into the dialog cannot stand in `list`, or an empty
// text. `replacing` is the index of the line it replaces, or -1 for a new
// line. Refused are a user name that would not read back from its line, a
// name that another line already has, and a password that cannot be
// scrambled or is longer than 20 characters (it would be stored empty or
// not come back as typed).
QString HokenUserRefusal(const tavor::LineList& list, const QString& user, const QString& password,
                         qsizetype replacing);

// The users file as the settings dialog reads it when it opens: its lines
// and encoding, and its bytes (none while there is no file), by which the
// save tells whether another terminal changed the file meanwhile.
struct HokenUsersFile {
    tavor::LineList list;
    std::optional<QByteArray> bytes;
};
// Throws plat::PlatformError when the file exists but cannot be read.
HokenUsersFile ReadHokenUsers();

inline const QString kUsersChangedMessage =
    QStringLiteral("他の端末でユーザーの一覧が変更されていたため、保存しませんでした。\n"
                   "いまの一覧を表示しますので、もう一度変更して下さい。");
inline const QString kUsersBusyMessage = QStringLiteral("他の端末が保存中です。もう一度保存して下さい。");

struct HokenUsersSaved {
    QString refusal;              // empty when saved
    bool changedElsewhere = false; // refused because another terminal changed the file
    HokenUsersFile file;          // the file as it stands now: saved, or as another terminal left it
};
// Writes `list` as the users file, atomically, in the encoding it carries,
// under the lock beside the file, when the file still holds `read` (what the
// dialog read when it opened, or saved last). Refuses, with the message and
// nothing written, a list without a line that a login can match (two
// fields, a stored password), a file that another terminal changed since
// (kUsersChangedMessage; `file` then holds it as it now stands) and a lock
// that another terminal holds too long (kUsersBusyMessage). Throws when the
// file or its lock cannot be written.
HokenUsersSaved SaveHokenUsers(const tavor::LineList& list, const std::optional<QByteArray>& read);

} // namespace carelog
