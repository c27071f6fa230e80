/*
 * Stores the argument list in one static; firstArgument answers its first entry, or an empty
 * string.
 */
#include "cmdline.h"

namespace plat {

namespace {
QStringList& arguments()
{
    static QStringList list;
    return list;
}
} // namespace

void setArguments(const QStringList& list) { arguments() = list; }

QString firstArgument()
{
    return arguments().isEmpty() ? QString() : arguments().constFirst();
}

} // namespace plat
