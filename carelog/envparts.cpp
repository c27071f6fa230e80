/*
 * Builds the bold headings, named buttons and half-width edits that the settings dialog's panels
 * share.
 */
#include "envparts.h"

#include "common/formparts.h"
#include "formkit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace carelog {

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    // Bold is set on a copy of the label's own font, so the size and face it inherits from its
    // parent stay as they are.
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* plainButton(const QString& caption, const char* name, const QString& hint, QWidget* parent)
{
    auto* b = Named(new QPushButton(caption, parent), name, hint);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* asciiEdit(const char* name, const QString& hint, QWidget* parent)
{
    auto* edit = Named(new QLineEdit(parent), name, hint);
    tavor::InputMethodOff(edit);
    return edit;
}

} // namespace carelog
