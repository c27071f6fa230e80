#include "windowplace.h"

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QMargins>
#include <QTimer>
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
    QMargins margins; // what the frame adds on each side of the window
    bool known;       // told by the window system, not assumed
    bool operator==(const Frame&) const = default;
};

// The word of the tests on the frame of a native window, when they stand in
// for the window manager (setFrameMarginsSource).
std::function<QMargins(const QWindow*)>& frameSource()
{
    static std::function<QMargins(const QWindow*)> source;
    return source;
}

// The frame as far as it is known; before the window manager has framed the
// window, a usual title bar and border. Read from the native window each
// time: the window manager frames a window, or frames it anew, without an
// event that would tell the window.
Frame frameOf(const QWidget* window)
{
    const QWindow* native = window->windowHandle();
    QMargins told;
    if (native)
        told = frameSource() ? frameSource()(native) : native->frameMargins();
    if (told.isNull())
        return {QMargins(4, 28, 4, 4), false};
    return {told, true};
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

// The window's frame rectangle on the screen.
QRect outerOf(const QWidget* window, const Frame& frame)
{
    return window->geometry().marginsAdded(frame.margins);
}

// The window that `window` opens over: its parent's, while that is shown and
// not minimised.
const QWidget* parentWindowOf(const QWidget* window)
{
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!parent || !parent->isVisible() || (parent->windowState() & Qt::WindowMinimized))
        return nullptr;
    return parent;
}

// The available area of the screen that `outer`, a window's frame rectangle,
// lies on by its centre, else of `fallback`, else of the primary screen.
QRect availableAround(const QRect& outer, const QScreen* fallback)
{
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = fallback ? fallback : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Moves `outer` as little as it takes into `area` (whose size it fits).
QRect movedInto(QRect outer, const QRect& area)
{
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    return outer;
}

// Fits a window into the available area of its screen and keeps it there,
// whatever comes later and in whatever order: a size or a position from the
// window system (which answers the window's geometry requests when it
// pleases, and whose window manager may move a window as it likes) or from
// the program, the frame once the window manager has framed the window,
// another screen, or the screen's available area told anew.
//
// At each opening the window is fitted and centred over its parent window
// (or in the area when it has none), with its frame within the area. From
// then on:
//  - a window that is not wholly within the area, frame included, is placed
//    so again;
//  - so is one whose frame has changed, or to which the program has given
//    another size, while it is where it was placed: until someone else moves
//    it, it stays centred;
//  - in the first moments of an opening it is held where it was placed,
//    whoever moves it (a window manager placing it by its own rule);
//  - a window the user has moved, or resized, wholly within the area is left
//    where the user put it.
// The window manager frames a window without telling it, so the window is
// also looked at on a timer while it is shown: often in the first moments
// after each opening or change, rarely after that.
class ScreenFit : public QObject {
public:
    explicit ScreenFit(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
        watch_.setSingleShot(true);
        connect(&watch_, &QTimer::timeout, this, [this] {
            keep(false);
            watch();
        });
        watchNativeWindow();
    }

    // Fits the window, centres it over its parent window (or in its screen's
    // available area) and keeps its frame within that area; where its
    // designed size is larger than the area, its content scrolls from then on.
    void place()
    {
        const QWidget* parent = parentWindowOf(window_);
        const QRect parentOuter = parent ? outerOf(parent, frameOf(parent)) : QRect();
        const Frame frame = frameOf(window_);
        const QRect area = parent ? availableAround(parentOuter, parent->screen())
                                  : availableAround(outerOf(window_, frame), window_->screen());
        if (area.isEmpty())
            return;
        const QSize extra(frame.margins.left() + frame.margins.right(), frame.margins.top() + frame.margins.bottom());
        const QSize room = area.size() - extra;
        fitting_ = true;
        QSize size = designedSize(window_);
        if (!scrolls_ && !fitsInto(size, room)) {
            scrolls_ = true;
            window_->setMinimumSize(0, 0);
            window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            size = scrollContent(window_, size, room);
        }
        const QSize fitted = size.boundedTo(room).boundedTo(window_->maximumSize()).expandedTo(window_->minimumSize());
        QRect outer(QPoint(), fitted + extra);
        outer.moveCenter(parent ? parentOuter.center() : area.center());
        outer = movedInto(outer, area);
        window_->setGeometry(outer.marginsRemoved(frame.margins));
        placed_ = window_->geometry();
        placedFrame_ = frame;
        fitting_ = false;
    }

    // An opening: placed anew, held in the first moments, watched often.
    void open()
    {
        watchNativeWindow();
        opened_.start();
        mends_ = 0;
        place();
        watchClosely();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_) {
            // The native window's Expose, which the frame comes with, never
            // reaches the widget.
            if (event->type() == QEvent::Expose)
                changed(false);
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            if (event->spontaneous()) // shown again by the window system, not opened
                changed(false);
            else
                open();
            break;
        case QEvent::Hide:
            if (!event->spontaneous()) {
                watch_.stop();
                opened_.invalidate();
            }
            break;
        case QEvent::Resize:
            // A size that the program gives, not one the window system tells.
            changed(!event->spontaneous());
            break;
        case QEvent::Move:
        case QEvent::WindowStateChange:
            changed(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // How long an opening holds the window where it was placed, in ms.
    static constexpr int kHeldMs = 500;
    // How long the window is watched often after an opening or a change, in
    // ms, and how often then and later.
    static constexpr int kCloseWatchMs = 2000;
    static constexpr int kOftenMs = 50;
    static constexpr int kRarelyMs = 1000;
    // At most this many placements in a row, each within a pause of the one
    // before (in ms), after an opening: a window manager that will have the
    // window elsewhere is not fought without end.
    static constexpr int kMaxMends = 8;
    static constexpr int kMendPauseMs = 2000;

    void changed(bool programSize)
    {
        keep(programSize);
        watchClosely();
    }

    // Places the window again when it is not wholly within the area, when it
    // is held, or when it is where it was placed and has a new frame or a size
    // from the program.
    void keep(bool programSize)
    {
        constexpr Qt::WindowStates kLeftAlone = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        if (fitting_ || !window_->isVisible() || (window_->windowState() & kLeftAlone))
            return;
        const Frame frame = frameOf(window_);
        const QRect outer = outerOf(window_, frame);
        const QRect area = availableAround(outer, window_->screen());
        if (area.isEmpty())
            return;
        bool again = !area.contains(outer);
        if (!again) {
            const QRect now = window_->geometry();
            const bool held = opened_.isValid() && opened_.elapsed() < kHeldMs;
            const bool wherePlaced = now.topLeft() == placed_.topLeft()
                || outer.topLeft() == placed_.marginsAdded(placedFrame_.margins).topLeft();
            again = (held && (now != placed_ || !(frame == placedFrame_)))
                || (wherePlaced && (!(frame == placedFrame_) || (programSize && now.size() != placed_.size())));
        }
        if (!again)
            return;
        if (!lastMend_.isValid() || lastMend_.elapsed() > kMendPauseMs)
            mends_ = 0;
        if (mends_ >= kMaxMends)
            return;
        ++mends_;
        lastMend_.start();
        place();
    }

    void watchClosely()
    {
        changedAt_.start();
        watch();
    }

    void watch()
    {
        if (!window_->isVisible())
            return;
        const bool closely = changedAt_.isValid() && changedAt_.elapsed() < kCloseWatchMs;
        watch_.start(closely ? kOftenMs : kRarelyMs);
    }

    // The native window's own events and its screen's.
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
            mends_ = 0;
            changed(false);
        });
        watchScreen();
    }

    void watchScreen()
    {
        disconnect(screenWatch_);
        if (QScreen* screen = native_->screen())
            screenWatch_ = connect(screen, &QScreen::availableGeometryChanged, this, [this] {
                mends_ = 0;
                changed(false);
            });
    }

    QWidget* window_;
    QPointer<QWindow> native_;
    QMetaObject::Connection screenWatch_;
    QTimer watch_;
    QElapsedTimer opened_;    // since the opening; invalid while hidden
    QElapsedTimer changedAt_; // since the last opening or change
    QRect placed_;            // the geometry the window was last placed at
    Frame placedFrame_{};     // the frame it was placed by
    QElapsedTimer lastMend_;  // since the last placement after the opening
    int mends_ = 0;           // placements after the opening, in a row
    bool scrolls_ = false;    // the content has been made to scroll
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
    auto* fit = new ScreenFit(window);
    if (window->isVisible())
        fit->open();
    else
        fit->place(); // and again when it is shown
}

void setFrameMarginsSource(std::function<QMargins(const QWindow*)> margins)
{
    frameSource() = std::move(margins);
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
