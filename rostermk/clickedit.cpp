/*
 * Emits clicked when a mouse button is released inside the box, after the normal line-edit
 * handling.
 */
#include "clickedit.h"

#include <QMouseEvent>

namespace rostermk {

void ClickEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace rostermk
