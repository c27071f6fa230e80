/*
 * Checks a value by round trips: with ",x" appended it must split back into the value and "x", and
 * under ANSI it must survive encoding.
 */
#include "linefield.h"

#include "common/textrules.h"

namespace carelog {

bool ReadsBackAsField(const QString& value, tavor::Encoding encoding)
{
    if (value.isEmpty() || tavor::SplitCommaText(value + QStringLiteral(",x")) != QStringList{value, "x"})
        return false;
    const bool ansi = encoding == tavor::Encoding::None || encoding == tavor::Encoding::Ansi;
    return !ansi || tavor::decodeAnsi(tavor::encodeAnsi(value)) == value;
}

} // namespace carelog
