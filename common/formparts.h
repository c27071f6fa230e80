#pragma once
// Pieces that every window of the suite builds alike.
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QVBoxLayout;
class QWidget;

namespace tavor {

// Gives `widget` its control name and its hint, which the window's status bar
// and the tooltip show while the mouse is over it.
template <typename W>
W* Named(W* widget, const char* name, const QString& hint = {})
{
    widget->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) {
        widget->setStatusTip(hint);
        widget->setToolTip(hint);
    }
    return widget;
}

// Gives the main window its caption, a central area with a vertical layout
// (returned) and a status bar for the hints.
QVBoxLayout* SetUpMainWindow(QMainWindow* window, const QString& caption);

// Sizes the main window to `width` and the height its wrapped texts need.
void FitMainWindow(QMainWindow* window, int width);

// The text of an edit (or of an editable combo) as the program takes it:
// through FromEdit (common/textrules.h), so that what a Linux input method
// typed is stored as code page 932 holds it.
QString EditText(const QLineEdit* edit);
QString EditText(const QComboBox* combo);

// Switches the input method off for an edit of numbers or ASCII text (a
// number, a user name, a password): the platform's input method asks the
// focused widget whether it takes input, and a line edit answers yes
// whatever its attributes, so `edit` is made to answer no. Keys typed on the
// keyboard still reach it.
void InputMethodOff(QWidget* edit);

// The large heading at the top of a window.
QLabel* TitleLabel(const QString& text, QWidget* parent);

} // namespace tavor
