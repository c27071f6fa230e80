#pragma once
// Small helpers of carelog's forms: naming controls, the integer value that a
// control carries beside its text (its Tag), key presses as character codes,
// the shared naming and link labels.
#include "common/formparts.h"
#include "common/linklabel.h"
#include "platform/app.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QEvent;
class QFrame;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace carelog {

using tavor::Named;
using tavor::LinkLabel;
using plat::guardedSlot;

// The integer a control carries beside its text (its Tag), as a view of a
// value the window keeps in its own members.
void setTag(QObject* control, int32_t value);

// Shows a text in an edit only when it differs from the one shown: an
// unchanged field keeps its cursor and is not drawn again.
void showText(QLineEdit* edit, const QString& text);
void showText(QPlainTextEdit* edit, const QString& text);

// Character codes of key presses: 13 Enter, 8 Backspace, 27 Escape, else the
// typed character; keys that type nothing are not reported.
constexpr int kEnterKey = 13;
// Calls `handler` for every key pressed in `widget`, before the widget sees
// it; the key is swallowed when the handler returns true. A platform error in
// the handler ends it with the default error message.
void onKeyPress(QWidget* widget, std::function<bool(int key)> handler);

// Calls `handler` for every event of `type` that `object` receives, before
// the object sees it; the event is swallowed when the handler returns true.
// A platform error in the handler ends it with the default error message.
void onEvent(QObject* object, int type, std::function<bool(QEvent* event)> handler);

// Calls `handler` with the item of `list` that the nurse chooses: by a click
// on it, or by Enter on the current item.
void onItemChosen(QListWidget* list, std::function<void(QListWidgetItem* item)> handler);

// A label in red: one line (the "エンター" marks), or a note that wraps.
QLabel* redLabel(const QString& text, QWidget* parent);
QLabel* redNote(const QString& text, QWidget* parent);
// Draws the text of `widget` in `colour` (and fills its background with
// `background`, when given), whether the widget is enabled or not.
void setColours(QWidget* widget, const QColor& colour, const std::optional<QColor>& background = std::nullopt);

// Controls built alike on every panel of the main window: a plain text, a
// named edit of a fixed width (the input method off unless `imeOff` is
// false), a named button that Enter in an edit does not press.
QLabel* textLabel(const QString& caption, QWidget* parent);
QLineEdit* fixedEdit(const char* name, QWidget* parent, int width, bool imeOff = true);
QPushButton* plainButton(const QString& caption, const char* name, QWidget* parent, const QString& hint = {});
// `font` at `factor` times its size. The main window sets text apart by size
// and colour, in the one weight of its face: a second weight is a second
// face file read and laid out before the window can first be shown.
QFont scaledFont(QFont font, double factor);

// The style's standard picture `which` for `widget`, read at the one size the
// style keeps it for (QStyle::standardIcon reads every size it has).
QPixmap standardPicture(QStyle::StandardPixmap which, const QWidget* widget);
QIcon standardPictureIcon(QStyle::StandardPixmap which, const QWidget* widget);
// Runs the polish and layout requests that building and filling a window
// left waiting, so that its first paint shows it as it stays: a button asks
// for a new layout when it is first polished, which would otherwise come
// after the first paint and draw the whole window twice.
void settleLayouts();
// The box of a panel that lies over the entry form, with its title on top;
// the caller adds the rest to the returned layout.
QVBoxLayout* overlayBox(QFrame* frame, const QString& title);

} // namespace carelog
