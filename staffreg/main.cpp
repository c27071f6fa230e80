/*
 * Creates the application, runs the once-only data-drive notice, then shows and runs TMainForm.
 */
#include "mainform.h"
#include "common/startup.h"
#include "platform/app.h"

int main(int argc, char** argv)
{
    plat::Application app(argc, argv, staffreg::kCaption);
    tavor::NoticeFuseDataDriveOnce();
    staffreg::TMainForm form;
    return plat::runMainWindow(&form);
}
