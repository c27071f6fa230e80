#pragma once
// Whether a free text survives being stored as a field. Writers join values
// with "," unquoted, so a value holding an ASCII comma, blank or control
// character, or beginning with a double quote, would not read back as typed;
// nor would a character that the file's code page cannot hold.
#include "linefile.h"

#include <QString>

namespace tavor {

// True when `value`, written as the last field of a key-value line of a file
// in `encoding` (None: the ANSI code page), reads back exactly.
bool ReadsBackAsField(const QString& value, Encoding encoding);

// The message that refuses a value of the item `what` (such as "学校名")
// which would not read back.
QString UnstorableFieldMessage(const QString& what);

} // namespace tavor
