#include "mainform.h"
#include "platform/app.h"

int main(int argc, char** argv)
{
    plat::Application app(argc, argv, staffreg::kCaption);
    staffreg::TMainForm form;
    return plat::runMainWindow(&form);
}
