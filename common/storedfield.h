#pragma once
// The one rule of the suite for what a typed or imported text may hold when a
// program stores it as a field of a line file. Writers join values with ","
// unquoted, and the readers split lines at commas, ASCII blanks and control
// characters and group a field that begins with a double quote; and a value
// moves between files (a pupil's name from the class lists into the pupil-ID
// list, an affiliation item into a staff record) that other programs read as
// code page 932. A value is therefore stored only when it reads back as this
// one field of a line of a code page 932 file: no comma, no ASCII blank, no
// control character (U+0000 to U+001F, U+007F), no double quote at its start,
// and only characters that code page 932 holds. The full-width blank "　" is
// an ordinary character.
#include "linefile.h"

#include <QString>

namespace tavor {

// True when `value` reads back exactly as one field of a code page 932 line.
bool ReadsBackAsField(const QString& value);
// The same rule for a caller that names the file's encoding: a file with a
// mark holds more characters, but its values reach files and programs of the
// code page all the same, so the encoding does not widen the rule.
bool ReadsBackAsField(const QString& value, Encoding encoding);

// What a field holds: a name (a pupil's, a teacher's or a staff member's) or
// any other text.
enum class FieldKind { Plain, Name };

// The text that a field stores for a typed or imported `value`. In a name
// the ASCII blanks within it are the full-width blank "　" of stored names
// (山田 太郎 is stored as 山田　太郎) and blanks before and after it, which
// reading would drop, are dropped. Any other field is stored as it stands.
QString StoredFieldText(const QString& value, FieldKind kind);

// The message that refuses a value of the item `what` (such as "学校名", or
// a row and a field: "3行目の氏名") which would not read back.
QString UnstorableFieldMessage(const QString& what);

// A value as its field stores it, or the refusal that names `what` when it
// would not read back.
struct StoredField {
    QString text;    // the stored form (StoredFieldText)
    QString refusal; // empty when the value may be stored
};
StoredField StoreField(const QString& value, FieldKind kind, const QString& what);

} // namespace tavor
