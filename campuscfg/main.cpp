/*
 * Creates the application, calls NoticeFuseDataDriveOnce, then runs the settings form as the main
 * window.
 */
#include "mainform.h"
#include "common/startup.h"
#include "platform/app.h"

int main(int argc, char** argv)
{
    plat::Application app(argc, argv, campuscfg::kCaption);
    tavor::NoticeFuseDataDriveOnce();
    campuscfg::TMainForm form;
    return plat::runMainWindow(&form);
}
