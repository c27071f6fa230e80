/*
 * Reads the first command-line argument as a decimal launch code and checks it against the
 * program's own code.
 */
#include "launch.h"

#include "platform/cmdline.h"
#include "textrules.h"

namespace tavor {

int32_t GivenLaunchCode()
{
    return DecimalValue(plat::firstArgument());
}

bool LaunchCodeOk(int ownCode)
{
    return GivenLaunchCode() == ownCode;
}

QString StandaloneRefusedMessage()
{
    return QStringLiteral("このメニューを単独で起動することはできません！");
}

} // namespace tavor
