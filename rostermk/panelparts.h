#pragma once
// The labels and panels that the window and its panels build alike.
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QFrame;
class QListWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace rostermk {

// A label, optionally with a style sheet.
QLabel* MakeLabel(const QString& text, QWidget* parent, const char* style = nullptr);
// A label whose text wraps.
QLabel* WrappedLabel(const QString& text, QWidget* parent, const char* style = nullptr);
QLabel* BoldLabel(const QString& text, QWidget* parent);
// "データ形式：" with the layout of a file, and "データ例：" with its example lines.
void AddFileFormat(QVBoxLayout* v, QWidget* panel, const QString& format, const QStringList& examples);
// A raised panel with its own background, hidden until asked for.
QFrame* OverlayPanel(QFrame* panel, const char* name);
// A panel of the window's left-hand place with its own background; returns
// its vertical layout.
QVBoxLayout* SetUpSidePanel(QFrame* panel, const char* name);
// Sets a panel built with a layout to its width and the height it needs.
void FitPanel(QFrame* panel, int x, int y, int width);
// What a list shows of a line: the line, or its first 200 characters and an
// ellipsis when it is longer (a damaged file's huge line would otherwise take
// seconds and gigabytes to lay out).
QString ShownText(const QString& line);
// Fills a list with lines: each item shows ShownText() and keeps the whole
// line as its data.
void ShowLines(QListWidget* list, const QStringList& lines);
// The whole line of a list item or a combo item filled as above.
QString WholeLine(const QVariant& data);
// Fills a combo the same way, with no item chosen.
void ShowLines(QComboBox* combo, const QStringList& lines);

// A push button with its name and hint, disabled when `enabled` is false.
QPushButton* NamedButton(const QString& caption, QWidget* parent, const char* name, const QString& hint = {},
                         bool enabled = true);

} // namespace rostermk
