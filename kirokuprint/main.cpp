// The health room's print program: prints what carelog hands over, the
// month's list or one sheet per visit.
#include "printrun.h"

#include "platform/app.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    plat::Application app(argc, argv, kirokuprint::kPrintCaption);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const auto request = kirokuprint::ParseArguments(arguments);
    if (!request) {
        std::fprintf(stderr, "usage: kirokuprint [--pdf OUTPUT.pdf] [HANDOVER]\n");
        return 2;
    }
    int result = 1;
    plat::guarded([&] { result = kirokuprint::RunPrint(*request); });
    return result;
}
