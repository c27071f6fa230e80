/*
 * Starts the application and runs the main form, whose constructor does the start-up.
 */
#include "mainform.h"
#include "platform/app.h"

int main(int argc, char** argv)
{
    plat::Application app(argc, argv, carelog::kCaption);
    carelog::TMainForm form;
    return plat::runMainWindow(&form);
}
