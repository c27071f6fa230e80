#pragma once
// This computer and its user, as the terminal registry and the lock files
// name them.
#include <QString>

namespace plat {

QString computerName();
QString userName();

} // namespace plat
