#pragma once
// Messages and controls that the settings dialog's two panels share.
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace carelog {

inline const QString kSavedMessage = QStringLiteral("更新しました。");
inline const QString kZigenNotSavedMessage = QStringLiteral("更新できませんでした！");

// A label in bold (the panels' headings).
QLabel* boldLabel(const QString& text, QWidget* parent);
// A named button with its hint that Enter in an edit does not press.
QPushButton* plainButton(const QString& caption, const char* name, const QString& hint, QWidget* parent);
// A named edit for half-width input, with the input method off.
QLineEdit* asciiEdit(const char* name, const QString& hint, QWidget* parent);

} // namespace carelog
