#pragma once
// The floor of a start-up: a plain Qt window that holds the same widget
// classes in the same counts, with the same texts, at the same places, as a
// main window. The main window is described once (its widgets' nearest Qt
// classes, texts, places and states, its menus); the plain window is built
// from that description by the code below alone: no layouts, style sheets,
// fonts of its own or program code. Its face is the main window's, set for
// the whole application as carelog sets it.
#include <QList>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class QMainWindow;
class QWidget;

namespace bench {

struct WidgetNote {
    enum class Place { Central, Child, TabPage, ScrollContent };
    int parent = -1; // index of the parent widget's note
    Place place = Place::Child;
    QString qtClass;
    QString text;        // label, button, line edit, group box, text edit
    QString toolTip;
    QString statusTip;
    QStringList items;   // combo and list items, table cells row by row, tab titles
    QList<bool> shown;   // tabs shown
    QStringList headers; // table column titles
    int rows = 0;
    int columns = 0;
    QRect geometry;
    bool hidden = false;
    bool disabled = false;
    bool editable = false;  // combo box
    bool checkable = false; // button
    bool checked = false;
    bool resizable = false; // scroll area
};

struct MenuNote {
    QString text;
    bool separator = false;
    bool hidden = false;
    bool disabled = false;
    bool isMenu = false;
    QList<MenuNote> entries;
};

struct WindowNote {
    QString title;
    QStringList families; // the face of the window's type, in order of preference
    QSize size;
    QList<MenuNote> menuBar;
    bool statusBar = false;
    QStringList statusLabels; // the texts of the labels the status bar holds
    QList<WidgetNote> widgets;
};

WindowNote DescribeWindow(const QMainWindow& window);
void SaveWindowNote(const WindowNote& note, const QString& path);
WindowNote LoadWindowNote(const QString& path);
// Sets the described window's face as the application's type, as carelog does
// before it builds its windows: without it, each Japanese text would be drawn
// by a face found through fallback.
void UseFaceOf(const WindowNote& note);
std::unique_ptr<QMainWindow> BuildPlainWindow(const WindowNote& note);

// The widgets inside a window (not other windows), counted by their nearest
// Qt class: the internal widgets of Qt's own classes included.
QMap<QString, int> WidgetCounts(const QWidget& window);
// The differences between two such counts, one line each; empty when equal.
QStringList CountDifferences(const QMap<QString, int>& a, const QMap<QString, int>& b);

} // namespace bench
