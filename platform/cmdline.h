#pragma once
// The command line after the program's name. main() records the real one
// (through plat::Application); tests set their own.
#include <QString>
#include <QStringList>

namespace plat {

void setArguments(const QStringList& arguments);
QString firstArgument();

} // namespace plat
