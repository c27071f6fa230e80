#include "startup.h"

#include "platform/app.h"
#include "platform/dialogs.h"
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

} // namespace tavor
