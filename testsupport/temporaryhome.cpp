/*
 * While a TemporaryHome object exists, HOME points at its fresh temporary folder and
 * XDG_CONFIG_HOME is unset; both are restored when the object is destroyed.
 */
#include "temporaryhome.h"

#include <QFile>

TemporaryHome::TemporaryHome()
    : savedHome_(qgetenv("HOME")), savedConfig_(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("HOME", QFile::encodeName(folder_.path()));
    qunsetenv("XDG_CONFIG_HOME");
}

TemporaryHome::~TemporaryHome()
{
    qputenv("HOME", savedHome_);
    // An empty saved value is restored as unset, so a variable that was set to an empty value ends
    // up unset.
    if (savedConfig_.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig_);
}
