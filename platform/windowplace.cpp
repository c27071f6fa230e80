#include "windowplace.h"

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>

namespace plat {

namespace {

const char* const kPlacedProperty = "tavorPlacedOnScreen";
const char* const kScrolledPartProperty = "tavorScrolledPart";

// The window manager's frame: its title bar and borders.
struct Frame {
    QPoint clientOffset; // from the frame's top-left corner to the window's
    QSize extra;         // what the frame adds to the window's size
    bool known;          // told by the window system, not assumed
};

// The frame as far as it is known; before the window manager has framed the
// window, a usual title bar and border.
Frame frameOf(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    if (outer.size() == inner.size())
        return {QPoint(4, 28), QSize(8, 32), false};
    return {inner.topLeft() - outer.topLeft(), outer.size() - inner.size(), true};
}

const QString kScrollName = QStringLiteral("ScreenFitScroll");

// Scrolls so that `field`, a widget of the scrolled content, is in view: the
// whole field with a little room around it where it fits, else the place
// where it takes input.
void showField(QScrollArea* scroll, QWidget* field)
{
    constexpr int kRoom = 12;
    const QRect place(field->mapTo(scroll->widget(), QPoint(0, 0)), field->size());
    const QSize view = scroll->viewport()->size();
    if (place.width() > view.width() || place.height() > view.height()) {
        scroll->ensureWidgetVisible(field);
        return;
    }
    const int roomX = std::min(kRoom, (view.width() - place.width()) / 2);
    const int roomY = std::min(kRoom, (view.height() - place.height()) / 2);
    scroll->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + roomX,
                          place.height() / 2 + roomY);
}

// Keeps the field that gets the focus in view of `scroll`, when the keyboard
// (Tab, a shortcut) or the program gives it the focus. A mouse press never
// scrolls: the release would land elsewhere and the click be lost. A field
// that gets the focus back as its window or a popup closes is scrolled to
// only when it is not the field that had it before.
class FieldFollower : public QObject {
public:
    explicit FieldFollower(QScrollArea* scroll) : QObject(scroll), scroll_(scroll)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || !watched->isWidgetType())
            return false;
        auto* field = static_cast<QWidget*>(watched);
        if (!scroll_->widget() || !scroll_->widget()->isAncestorOf(field))
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool returns = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (type == QEvent::FocusOut) {
            left_ = returns ? field : nullptr;
            return false;
        }
        const bool byMouse = reason == Qt::MouseFocusReason || QGuiApplication::mouseButtons() != Qt::NoButton;
        if (!byMouse && !(returns && field == left_))
            showField(scroll_, field);
        left_ = nullptr;
        return false;
    }

private:
    QScrollArea* scroll_;
    // The field that lost the focus to another window or a popup.
    QPointer<QWidget> left_;
};

// A scroll area around `content` (set later when none is given) that keeps
// the focused field in view (FieldFollower).
QScrollArea* newScrollArea(QWidget* parent, QWidget* content)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(kScrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    if (content)
        scroll->setWidget(content);
    new FieldFollower(scroll);
    return scroll;
}

// The least size of scrolled content: in a direction where the window fits
// the screen, what the content needs (no scroll bar there); where it does
// not, its designed extent.
QSize scrolledMinimum(const QSize& designed, const QSize& room, const QSize& least)
{
    return QSize(designed.width() > room.width() ? designed.width() : 0,
                 designed.height() > room.height() ? designed.height() : 0)
        .expandedTo(least);
}

// The part of a main window's central widget that scrollOnly named, or the
// central widget itself.
QWidget* scrolledPart(QWidget* central)
{
    for (QWidget* w : central->findChildren<QWidget*>()) {
        if (w->property(kScrolledPartProperty).toBool() && w->window() == central->window())
            return w;
    }
    return central;
}

// Puts `part`, a widget inside the central widget, into a scroll area at its
// place in its parent's layout; false when no layout holds it.
bool scrollPart(QWidget* part)
{
    QWidget* holder = part->parentWidget();
    if (!holder->layout())
        return false;
    QScrollArea* scroll = newScrollArea(holder, nullptr);
    QLayoutItem* was = holder->layout()->replaceWidget(part, scroll);
    if (!was) {
        delete scroll;
        return false;
    }
    delete was;
    scroll->setWidget(part);
    // The sizes of the widgets around it are measured anew before the window
    // is shown.
    for (QWidget* w = holder; w && !w->isWindow(); w = w->parentWidget())
        w->updateGeometry();
    return true;
}

// Puts the window's content, at its designed size `designed`, into a scroll
// area, and returns the window's size: the designed one, widened (or made
// taller) by the scroll bar where only the other direction scrolls. A main
// window scrolls its central widget, or the part of it that scrollOnly
// named; any other window moves its layout, with the widgets in it, onto a
// page inside the scroll area.
QSize scrollContent(QWidget* window, const QSize& designed, const QSize& room)
{
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    const bool wide = designed.width() > room.width();
    const bool tall = designed.height() > room.height();
    const QSize size = designed + QSize(tall && !wide ? bar : 0, wide && !tall ? bar : 0);
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        QWidget* central = main->centralWidget();
        if (!central || qobject_cast<QScrollArea*>(central))
            return designed;
        // What stays in view around the scrolled part: the menu and status
        // bars, and the rest of the central widget.
        QSize around;
        if (QWidget* menu = main->menuWidget())
            around.rheight() += menu->sizeHint().height();
        if (QWidget* status = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            around.rheight() += status->sizeHint().height();
        QWidget* part = scrolledPart(central);
        if (part != central)
            around += (central->sizeHint() - part->sizeHint()).expandedTo(QSize(0, 0));
        part->setMinimumSize(scrolledMinimum(designed - around, room - around, part->minimumSizeHint()));
        if (part == central || !scrollPart(part)) {
            main->takeCentralWidget();
            main->setCentralWidget(newScrollArea(main, central));
        }
        return size;
    }
    QLayout* layout = window->layout();
    if (!layout)
        return designed;
    auto* page = new QWidget;
    page->setLayout(layout); // takes the layout and its widgets from the window
    page->setMinimumSize(scrolledMinimum(designed, room, page->minimumSizeHint()));
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(newScrollArea(window, page));
    return size;
}

// The size that `window` is designed for: the one its program gave it, else
// the one its layout asks for; never less than its content needs.
QSize designedSize(QWidget* window)
{
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    return (window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint()).expandedTo(least);
}

bool fitsInto(const QSize& size, const QSize& room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// Gives the window `size`, bounded so that it fits `area` with its frame,
// centred there: one geometry for the window system, never a larger one
// first.
void placeCentred(QWidget* window, const QRect& area, const Frame& frame, const QSize& size)
{
    const QSize fitted = size.boundedTo(area.size() - frame.extra);
    QRect placed(QPoint(), fitted + frame.extra);
    placed.moveCenter(area.center());
    window->setGeometry(QRect(placed.topLeft() + frame.clientOffset, fitted));
}

// Fits a window into the available area of its screen, and keeps it there
// whatever comes later and in whatever order: a size from the window system
// (which answers the window's geometry requests when it pleases) or from the
// program, the frame once the window manager has framed the window, another
// screen, or the screen's available area told anew. A window that no longer
// fits is fitted and centred again; once its frame is known, it is centred by
// that frame once.
class ScreenFit : public QObject {
public:
    explicit ScreenFit(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
        watchNativeWindow();
    }

    // Fits and centres the window; where its designed size is larger than
    // the area, its content scrolls from then on.
    void fit()
    {
        const QRect area = availableArea();
        if (area.isEmpty())
            return;
        const Frame frame = frameOf(window_);
        const QSize room = area.size() - frame.extra;
        fitting_ = true;
        QSize size = designedSize(window_);
        if (!scrolls_ && !fitsInto(size, room)) {
            scrolls_ = true;
            window_->setMinimumSize(0, 0);
            window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            size = scrollContent(window_, size, room);
        }
        framed_ = framed_ || frame.known;
        placeCentred(window_, area, frame, size);
        fitting_ = false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            watchNativeWindow();
            keep();
            break;
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Expose: // of the native window, which the frame comes with
            keep();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QRect availableArea() const
    {
        const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }

    // Fits the window again when it no longer fits, or when its frame has
    // just become known.
    void keep()
    {
        constexpr Qt::WindowStates kLeftAlone = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        if (fitting_ || !window_->isVisible() || (window_->windowState() & kLeftAlone))
            return;
        const QRect area = availableArea();
        const Frame frame = frameOf(window_);
        if ((framed_ || !frame.known) && fitsInto(window_->size() + frame.extra, area.size()))
            return;
        fit();
    }

    // The native window's own events and its screen's: its Expose never
    // reaches the widget.
    void watchNativeWindow()
    {
        QWindow* native = window_->windowHandle();
        if (!native || native == native_)
            return;
        if (native_)
            native_->removeEventFilter(this);
        native_ = native;
        native->installEventFilter(this);
        connect(native, &QWindow::screenChanged, this, [this] {
            watchScreen();
            keep();
        });
        watchScreen();
    }

    void watchScreen()
    {
        disconnect(screenWatch_);
        if (QScreen* screen = native_->screen())
            screenWatch_ = connect(screen, &QScreen::availableGeometryChanged, this, [this] { keep(); });
    }

    QWidget* window_;
    QPointer<QWindow> native_;
    QMetaObject::Connection screenWatch_;
    bool scrolls_ = false; // the content has been made to scroll
    bool framed_ = false;  // the window has been placed by its known frame
    bool fitting_ = false;
};

} // namespace

bool isPlacedWindow(const QWidget* widget)
{
    if (!widget || !widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

void placeOnScreen(QWidget* window)
{
    if (window->property(kPlacedProperty).toBool())
        return;
    window->setProperty(kPlacedProperty, true);
    (new ScreenFit(window))->fit();
}

void scrollOnly(QWidget* part)
{
    part->setProperty(kScrolledPartProperty, true);
}

void scrollToTop(QWidget* window)
{
    for (QScrollArea* scroll : window->findChildren<QScrollArea*>(kScrollName)) {
        if (scroll->window() != window)
            continue;
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->minimum());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->minimum());
    }
}

} // namespace plat
