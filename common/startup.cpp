#include "startup.h"

#include <utility>

#include "platform/app.h"
#include "datatree.h"
#include "platform/dialogs.h"
#include "platform/mounts.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tavor {

bool LoadOrStartWriter(const std::function<bool()>& load, const MissingFileRule& rule, QWidget* window)
{
    if (load())
        return true;
    if (!rule.mayStartWriter) {
        plat::showMessage(rule.refusedMessage);
        plat::requestEnd();
        return false;
    }
    plat::showMessage(rule.startMessage);
    plat::startSiblingAndWait(rule.writer.exeName, rule.writer.launchCode, window);
    if (load())
        return true;
    plat::requestEnd();
    return false;
}

std::optional<QString> UnsafeDataDriveNotice(const QString& hostDataPath)
{
    if (plat::mountKindOf(hostDataPath) != plat::MountKind::Fuse)
        return std::nullopt;
    return QStringLiteral("データドライブ %1 は FUSE でマウントされています。\n"
                          "複数の端末で同時に使うと、他の端末の記録が失われることがあります。\n"
                          "共有フォルダはカーネルの CIFS クライアントか NFS でマウントして下さい。")
        .arg(plat::mountPointOf(hostDataPath));
}

void NoticeUnsafeDataDriveOnce()
{
    static bool noticed = false;
    if (std::exchange(noticed, true))
        return;
    if (const std::optional<QString> notice = UnsafeDataDriveNotice(plat::hostPath(kTavorDataFolder)))
        plat::showMessage(*notice);
}

} // namespace tavor
