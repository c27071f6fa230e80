#pragma once
// This computer and its user, as the terminal registry and the lock files
// name them.
#include <QString>

namespace plat {

// This computer's name, as the first label of the host name in capitals;
// empty when the name cannot be had.
QString computerName();
// The computer name of a host name ("pc01.school.local" gives "PC01"); empty
// for no name, "localhost" and "(none)".
QString computerNameOf(const QByteArray& hostName);
QString userName();

} // namespace plat
