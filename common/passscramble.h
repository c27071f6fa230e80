#pragma once
// The password scrambler shared by the staff register and the health room.
#include <QString>

namespace tavor {

enum class ScrambleMode { Decode, Encode };

// The result has the text's length, or is empty when the text holds a
// character the direction cannot handle, or when a position lies beyond the
// end of the stored tables.
QString PassScramble(const QString& text, ScrambleMode mode);
// The stored form's own interface: mode 0 decodes, any other mode encodes.
QString PassScramble(const QString& text, int mode);

} // namespace tavor
