/*
 * Holds the control helpers that carelog's forms share. Key and event handling goes through two
 * event filters; each is installed on the object it watches and parented to it, so it is deleted
 * along with that object. Both call their handler inside plat::guarded and filter the event out
 * only when the handler returned true; swallow starts false and stays false if the handler does
 * not complete. Key presses reach handlers as character codes from keyCharacter, and onItemChosen
 * uses those codes to treat Enter like a click.
 */
#include "formkit.h"

#include "onelinelabel.h"

#include "common/formparts.h"
#include "platform/app.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace carelog {

namespace {

// Return and keypad Enter both give kEnterKey, Backspace 8 and Escape 27; any other key gives its
// first typed character, or 0 when it types nothing, a control character or DEL. Typing "a" gives
// 97; Shift alone gives 0.
int keyCharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnterKey;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F)
        return 0;
    return text.at(0).unicode();
}

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QObject* parent, std::function<bool(int)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = keyCharacter(static_cast<QKeyEvent*>(event));
        // A key that types nothing goes on to the widget without reaching the handler.
        if (key == 0)
            return false;
        bool swallow = false;
        plat::guarded([&] { swallow = handler_(key); });
        return swallow;
    }

private:
    std::function<bool(int)> handler_;
};

class EventFilter : public QObject {
public:
    EventFilter(QObject* parent, int type, std::function<bool(QEvent*)> handler)
        : QObject(parent), type_(type), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != type_)
            return QObject::eventFilter(watched, event);
        bool swallow = false;
        plat::guarded([&] { swallow = handler_(event); });
        return swallow;
    }

private:
    int type_;
    std::function<bool(QEvent*)> handler_;
};

} // namespace

void onEvent(QObject* object, int type, std::function<bool(QEvent* event)> handler)
{
    // Qt runs the most recently installed filter first, so a second call on the same object puts
    // its handler ahead of the first.
    object->installEventFilter(new EventFilter(object, type, std::move(handler)));
}

void onItemChosen(QListWidget* list, std::function<void(QListWidgetItem* item)> handler)
{
    // The click handler is guarded here; the Enter handler needs no wrapper because the key filter
    // already guards it.
    QObject::connect(list, &QListWidget::itemClicked, list,
                     [handler](QListWidgetItem* item) { plat::guarded([&] { handler(item); }); });
    onKeyPress(list, [list, handler](int key) {
        if (key != kEnterKey)
            return false;
        // currentItem is null when the list has no current item, and the handler receives that
        // null as it is.
        handler(list->currentItem());
        // Enter is kept from the list; every other key goes on to it unchanged.
        return true;
    });
}

void setTag(QObject* control, int32_t value)
{
    // Kept as the dynamic property "Tag"; a later call replaces the value.
    control->setProperty("Tag", value);
}

void showText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void showText(QPlainTextEdit* edit, const QString& text)
{
    if (edit->toPlainText() != text)
        edit->setPlainText(text);
}

void onKeyPress(QWidget* widget, std::function<bool(int key)> handler)
{
    widget->installEventFilter(new KeyPressFilter(widget, std::move(handler)));
}

QLabel* redLabel(const QString& text, QWidget* parent)
{
    auto* label = new OneLineLabel(text, parent);
    setColours(label, Qt::red);
    return label;
}

QLabel* redNote(const QString& text, QWidget* parent)
{
    QLabel* note = redLabel(text, parent);
    note->setWordWrap(true);
    return note;
}

void setColours(QWidget* widget, const QColor& colour, const std::optional<QColor>& background)
{
    // A palette rather than a style sheet: the same colours, in every state,
    // without a style of its own for each widget.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    if (background)
        palette.setColor(QPalette::Window, *background);
    widget->setPalette(palette);
    // Background filling is on only when a background is given, so a later call without one stops
    // filling.
    widget->setAutoFillBackground(background.has_value());
}

QLabel* textLabel(const QString& caption, QWidget* parent)
{
    return new OneLineLabel(caption, parent);
}

QLineEdit* fixedEdit(const char* name, QWidget* parent, int width, bool imeOff)
{
    auto* e = Named(new QLineEdit(parent), name);
    e->setFixedWidth(width);
    if (imeOff)
        tavor::InputMethodOff(e);
    return e;
}

// The same button as the settings panels' plainButton, with the parent before the optional hint.
QPushButton* plainButton(const QString& caption, const char* name, QWidget* parent, const QString& hint)
{
    auto* b = Named(new QPushButton(caption, parent), name, hint);
    b->setAutoDefault(false);
    return b;
}

QFont scaledFont(QFont font, double factor)
{
    // A factor of 1.1 makes a 10-point font 11 points.
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

QPixmap standardPicture(QStyle::StandardPixmap which, const QWidget* widget)
{
    return widget->style()->standardPixmap(which, nullptr, widget);
}

QIcon standardPictureIcon(QStyle::StandardPixmap which, const QWidget* widget)
{
    return QIcon(standardPicture(which, widget));
}

void settleLayouts()
{
    // Polish requests go first, because polishing is what posts the layout requests handled next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    // A layout done may ask for the layout around it: a few rounds reach the
    // window's own.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QVBoxLayout* overlayBox(QFrame* frame, const QString& title)
{
    // Auto-fill paints the frame's background, so the entry form beneath does not show through.
    frame->setAutoFillBackground(true);
    frame->setFrameShape(QFrame::Box);
    auto* box = new QVBoxLayout(frame);
    auto* heading = textLabel(title, frame);
    // The title is set 1.1 times larger than the frame's font.
    heading->setFont(scaledFont(heading->font(), 1.1));
    box->addWidget(heading);
    return box;
}

} // namespace carelog
