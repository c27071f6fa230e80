#pragma once
// The suite's rules for reading text: comma splitting, the decimal value of a
// text and the two-digit form.
#include <QString>
#include <QStringView>
#include <QStringList>
#include <cstdint>

namespace tavor {

// Splits one line into fields: a comma separates fields, an unquoted field
// also ends at an ASCII blank or control character, double quotes group a
// field. U+0000 ends the line. A line gives at most kMaxCommaFields fields:
// no file of the suite has near as many, and the rest of a longer (damaged)
// line is passed over, so that splitting stays within a small multiple of
// the line's size.
constexpr qsizetype kMaxCommaFields = 4096;
QStringList SplitCommaText(const QString& line);

// Leading white space, an optional sign, ASCII digits up to the first other
// character; 0 without digits. Wraps in 32 bits.
int32_t DecimalValue(QStringView text);

// Field `index` of `fields`, or an empty text when there is no such field.
QString fieldAt(const QStringList& fields, qsizetype index);

// Text taken from an edit, as code page 932 holds it. Linux input methods
// type 〜 − ‖ ¢ £ ¬ — where Windows types their code page 932 counterparts
// ～ － ∥ ￠ ￡ ￢ ―; those are put in their place, and ¥ and ‾ become their
// full-width forms ￥ and ￣ (the code page would store a backslash and a
// tilde). Everything else stays as typed.
QString FromEdit(QString text);

// v as two digits: the characters after the first of the decimal text of v+100.
QString TwoDigits(int v);

} // namespace tavor
