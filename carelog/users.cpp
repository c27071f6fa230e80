/*
 * Keeps the management users file, a list of name,scrambled-password lines, and checks logins
 * against it. Loading creates the file from the default account when it is missing. The settings
 * dialog saves optimistically: ReadHokenUsers keeps the raw bytes it saw, and SaveHokenUsers
 * compares them with the file again under the lock before writing. Login checking, refusals and
 * saving all find an account by a line that begins with the name and a comma.
 */
#include "users.h"

#include "common/datatree.h"
#include "common/storedfield.h"

#include "common/passscramble.h"
#include "common/textrules.h"
#include "platform/filelock.h"
#include "platform/files.h"

#include <algorithm>

namespace carelog {

QString DefaultUserLine()
{
    // The default name also serves as its password.
    return HokenUserLine(kDefaultUser, kDefaultUser);
}

int LoadHokenUsers(tavor::LineList& users)
{
    if (plat::fileExists(tavor::kHokenUserPath)) {
        tavor::loadLineFile(tavor::kHokenUserPath, users);
        return 0;
    }
    // The encoding already held in `users` is kept and used for the new file.
    users.lines = QStringList{DefaultUserLine()};
    tavor::saveLineFile(tavor::kHokenUserPath, users);
    return 0;
}

LoginCheck CheckLogin(const QStringList& users, const QString& user, const QString& password)
{
    // The name is tested first, so an empty name with an empty password reports -1. These two
    // early results carry no message.
    if (user.isEmpty())
        return {-1, {}};
    if (password.isEmpty())
        return {-2, {}};
    // The trailing comma stops the name "ab" from matching the line of "abc".
    const QString key = user + u',';
    const QString scrambled = tavor::PassScramble(password, tavor::ScrambleMode::Encode);
    bool known = false;
    for (const QString& line : users) {
        if (!line.startsWith(key))
            continue;
        // Any line with the name makes the user known, even a malformed one, so the user gets the
        // wrong-password message rather than unknown-user.
        known = true;
        const QStringList fields = tavor::SplitCommaText(line);
        // An empty scramble never matches, so a stored empty password field cannot be matched.
        if (!scrambled.isEmpty() && fields.size() == 2 && fields.at(1) == scrambled)
            return {1, {}};
    }
    if (!known)
        return {-1, kUnknownUserMessage};
    return {-2, kWrongPasswordMessage};
}

QString BadUserNameMessage()
{
    return tavor::UnstorableFieldMessage(QStringLiteral("ユーザー名"));
}

QString HokenUserLine(const QString& user, const QString& password)
{
    return user + u',' + tavor::PassScramble(password, tavor::ScrambleMode::Encode);
}

QString HokenUserRefusal(const tavor::LineList& list, const QString& user, const QString& password,
                         qsizetype replacing)
{
    if (!tavor::ReadsBackAsField(user, list.encoding))
        return BadUserNameMessage();
    const QString key = user + u',';
    for (qsizetype i = 0; i < list.lines.size(); ++i) {
        // Skipping the replaced line lets an edited account keep its own name; -1 never equals an
        // index.
        if (i != replacing && list.lines.at(i).startsWith(key))
            return kDuplicateUserMessage;
    }
    if (password.isEmpty())
        return tavor::kBadPasswordMessage;
    // An empty refusal means the password scrambles acceptably.
    return tavor::ScrambleTypedPassword(password).refusal;
}

HokenUsersFile ReadHokenUsers()
{
    HokenUsersFile file;
    // The raw bytes are kept so that a later save can detect changes byte for byte.
    file.bytes = plat::readFileIfPresent(tavor::kHokenUserPath);
    if (file.bytes) {
        tavor::Encoding found = tavor::Encoding::Ansi;
        file.list.lines = tavor::decodeLines(*file.bytes, &found);
        file.list.encoding = found;
    }
    return file;
}

HokenUsersSaved SaveHokenUsers(const tavor::LineList& list, const std::optional<QByteArray>& read)
{
    // This is the same two-field shape with a non-empty password that CheckLogin requires.
    const auto canLogIn = [](const QString& line) {
        const QStringList f = tavor::SplitCommaText(line);
        return f.size() == 2 && !f.at(1).isEmpty();
    };
    if (std::none_of(list.lines.begin(), list.lines.end(), canLogIn))
        return {kNoUsersMessage, false, {list, read}};
    // Re-reading and writing both happen under this one lock, so no other save can slip in between
    // the check and the write.
    const auto lock = plat::FileLock::acquire(tavor::kHokenUserLockPath);
    if (!lock)
        return {kUsersBusyMessage, false, {list, read}};
    HokenUsersFile now = ReadHokenUsers();
    // Two absent files compare equal. A file created since the dialog read it counts as a change.
    if (now.bytes != read)
        return {kUsersChangedMessage, true, now};
    // A list without an encoding is written as Ansi.
    const tavor::Encoding encoding = list.encoding == tavor::Encoding::None ? tavor::Encoding::Ansi : list.encoding;
    const QByteArray bytes = tavor::encodeLines(list.lines, encoding);
    if (!plat::writeFileAtomicLocked(tavor::kHokenUserPath, bytes, *lock))
        return {kUsersBusyMessage, false, {list, read}};
    // The returned bytes are exactly what was written, so the next save compares against them.
    return {{}, false, {tavor::LineList{list.lines, encoding}, bytes}};
}

} // namespace carelog
