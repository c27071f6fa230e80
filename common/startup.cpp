/*
 * Applies the suite's missing-file start-up rule and shows the one-time notice about a
 * FUSE-mounted data drive, both reporting through plat::showMessage.
 */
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
    // `load` runs at most twice: once here and once after the writer ends.
    if (load())
        return true;
    if (!rule.mayStartWriter) {
        plat::showMessage(rule.refusedMessage);
        plat::requestEnd();
        return false;
    }
    plat::showMessage(rule.startMessage);
    // The message comes first; then this call blocks until the writer program ends.
    plat::startSiblingAndWait(rule.writer.exeName, rule.writer.launchCode, window);
    if (load())
        return true;
    plat::requestEnd();
    return false;
}

std::optional<QString> FuseDataDriveNotice(const QString& hostDataPath)
{
    if (plat::mountKindOf(hostDataPath) != plat::MountKind::Fuse)
        return std::nullopt;
    return QStringLiteral("データドライブ %1 は FUSE でマウントされています。\n"
                          "複数の端末で使えますが、保健室の登録は 1 回ごとに 1.5～3 秒長くかかり、"
                          "他の端末の記録が履歴検索や件数に現れるまで数分かかることがあります。\n"
                          "共有フォルダはカーネルの CIFS クライアントか NFS でマウントすることをお勧めします。")
        .arg(plat::mountPointOf(hostDataPath));
}

void NoticeFuseDataDriveOnce()
{
    static bool noticed = false;
    // std::exchange sets the flag before the mount is checked, so only the first call looks at the
    // mount, whatever it finds.
    if (std::exchange(noticed, true))
        return;
    if (const std::optional<QString> notice = FuseDataDriveNotice(plat::hostPath(kTavorDataFolder)))
        plat::showMessage(*notice);
}

} // namespace tavor
