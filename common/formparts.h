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

// The large heading at the top of a window.
QLabel* TitleLabel(const QString& text, QWidget* parent);

} // namespace tavor
