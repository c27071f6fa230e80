#pragma once
// The password scrambler shared by the staff register and the health room.
#include <QString>

namespace tavor {

// Mode 0 decodes, any other mode encodes. The result has the text's length,
// or is empty when the text holds a character the direction cannot handle,
// or when a position lies beyond the reach of the stored tables.
QString PassScramble(const QString& text, int mode);

} // namespace tavor
