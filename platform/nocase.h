#pragma once
// Files that come from Windows: a folder or file named in another letter case
// than the program asks for (ARKVSTORE stored as ArkvStore) is found all the
// same, as on the Windows file system.
#include <QString>

namespace plat {

// The program path (X:\a\b or \a\b) of the existing file or folder whose
// components equal those of `path` ignoring letter case, spelled as they are
// stored: a component of exactly that spelling wins, else the first in name
// order. Empty when the system says there is none. Only reads the folders on
// the way. A look or a folder's listing that a share refuses for a moment is
// tried again; one that fails throws PlatformError (Read) naming what it
// looked at, so that a file or folder that is there is never taken for
// missing.
QString findNoCase(const QString& path);

} // namespace plat
