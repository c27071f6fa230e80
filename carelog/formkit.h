#pragma once
// Small helpers of carelog's forms: naming controls, the integer value that a
// control carries beside its text (its Tag), key presses as character codes,
// clickable link labels.
#include "platform/app.h"

#include <QLabel>
#include <QString>
#include <cstdint>
#include <functional>

class QEvent;
class QListWidget;
class QListWidgetItem;
class QWidget;

namespace carelog {

// Names a control after the form's own name for it, with its hint.
template <typename W>
W* named(W* widget, const char* name, const QString& hint = {})
{
    widget->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) {
        widget->setStatusTip(hint);
        widget->setToolTip(hint);
    }
    return widget;
}

// The integer a control carries beside its text.
void setTag(QObject* control, int32_t value);
int32_t tag(const QObject* control);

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

// A label that reacts to a click of the left mouse button (the forms' link
// labels such as "作業を中止する").
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent);
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A label in red (the "エンター" marks and the notes).
QLabel* redLabel(const QString& text, QWidget* parent);

// A slot that runs a handler; a platform error ends it with the default
// error message.
template <typename F>
auto guardedSlot(F handler)
{
    return [handler] { plat::guarded(handler); };
}

} // namespace carelog
