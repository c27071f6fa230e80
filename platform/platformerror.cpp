/*
 * Builds the error's message from its kind and path, showing the path in the form the user knows.
 */
#include "platformerror.h"

#include "paths.h"

namespace plat {

// The host path is also what what() gives, for code that catches only std::runtime_error.
PlatformError::PlatformError(Kind kind, const QString& path, const QStringList& unconfirmedBeside)
    : std::runtime_error(path.toStdString()), kind_(kind), path_(path), unconfirmedBeside_(unconfirmedBeside)
{
}

QString PlatformError::message() const
{
    const QString shown = windowsPath(path_);
    switch (kind_) {
    case Kind::Read:
        return QStringLiteral("ファイル %1 を開けません。").arg(shown);
    case Kind::Write:
        return QStringLiteral("ファイル %1 を作成できません。").arg(shown);
    case Kind::CreateFolder:
        return QStringLiteral("フォルダ %1 を作成できません。").arg(shown);
    case Kind::Unconfirmed:
        return QStringLiteral("ファイル %1 を保存しましたが、ディスクへの書き込みを確認できませんでした。").arg(shown);
    case Kind::EndUnknown:
        return QStringLiteral("ファイル %1 の末尾に書き込めず、元に戻すこともできませんでした。").arg(shown);
    }
    // Reached only for a value outside the enumeration; the path alone is shown then.
    return shown;
}

} // namespace plat
