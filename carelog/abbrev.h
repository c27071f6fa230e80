#pragma once
// The short words by which the record list and the print line show the
// ticked boxes of a visit record's check-box strings (tags 21 to 24).
#include <QString>
#include <QStringView>

namespace carelog {

// Each takes the string as stored (field 1 of its record line) and returns
// the words of the positions that hold "1", in order; the first word of a
// list carries no "/", every other one begins with it. A position beyond the
// end of the string counts as not ticked.
QString NaikaText(QStringView bits);  // internal symptoms (tag 21)
QString GekaText(QStringView bits);   // injury kinds (tag 22)
QString SonotaText(QStringView bits); // consultation and other (tag 23)
QString SyotiText(QStringView bits);  // treatment (tag 24)
// The word of the injury's place digit (position 11 of tag 22), or empty.
QString BasyoText(QStringView bits);

} // namespace carelog
