#include "mainform.h"
#include "platform/app.h"

int main(int argc, char** argv)
{
    plat::Application app(argc, argv, rostermk::kCaption);
    rostermk::TMainForm form;
    return plat::runMainWindow(&form);
}
