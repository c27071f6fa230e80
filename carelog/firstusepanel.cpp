/*
 * Builds a panel's controls lazily, on the first ensureBuilt or the first showing, and only once.
 */
#include "firstusepanel.h"

#include "formkit.h"

namespace carelog {

FirstUsePanel::FirstUsePanel(QWidget* parent, const char* name) : QFrame(parent)
{
    Named(this, name);
    hide();
}

void FirstUsePanel::ensureBuilt()
{
    if (built_)
        return;
    // The flag is set before build runs, so a showing from inside build does not build again.
    built_ = true;
    build();
}

void FirstUsePanel::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QFrame::setVisible(visible);
}

} // namespace carelog
