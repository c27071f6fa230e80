/*
 * Creates the application, gives the data-drive notice once, then builds and runs the main window.
 */
#include "mainform.h"
#include "common/startup.h"
#include "platform/app.h"

int main(int argc, char** argv)
{
    plat::Application app(argc, argv, rostermk::kCaption);
    tavor::NoticeFuseDataDriveOnce();
    rostermk::TMainForm form;
    return plat::runMainWindow(&form);
}
