#pragma once
// Whether a value typed into a dialog can stand as one field of a line file
// and be read back as it was typed.
#include "common/linefile.h"

#include <QString>

namespace carelog {

// True when `value`, written unquoted as a field of a line in `encoding`,
// reads back unchanged: no comma, ASCII blank or control character, no
// leading double quote, and (in the ANSI code page) only characters the code
// page holds.
bool ReadsBackAsField(const QString& value, tavor::Encoding encoding);

} // namespace carelog
