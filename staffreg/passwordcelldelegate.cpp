/*
 * Makes the grid's password cell editor follow the input panel: each new editor is masked, or not,
 * as the panel masks its own password now, with the input method off. Every other cell keeps the
 * default editor.
 */
#include "passwordcelldelegate.h"

#include "userfile.h"
#include "userinputpanel.h"

#include "common/formparts.h"

#include <QLineEdit>

namespace staffreg {

PasswordCellDelegate::PasswordCellDelegate(std::function<bool()> masked, QObject* parent)
    : QStyledItemDelegate(parent), masked_(std::move(masked))
{
}

QWidget* PasswordCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // Grid column 0 holds the row number, so the password field sits in column kPassword + 1.
    if (edit && index.column() == kPassword + 1) {
        // masked_ is asked each time an editor opens, so a change in the panel applies to the next
        // edit.
        SetPasswordMasked(edit, masked_());
        tavor::InputMethodOff(edit);
    }
    return editor;
}

} // namespace staffreg
