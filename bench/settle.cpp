/*
 * Drives the Qt event loop until a window has caught up. Settle delivers posted events and
 * processes the rest for four rounds. PaintWatch filters every application event while it exists
 * and notes the first paint of any widget in its window, which ShowAndPaint waits for.
 */
#include "settle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextStream>
#include <QWidget>

namespace bench {

void Settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

PaintWatch::PaintWatch(QWidget* window) : window_(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

PaintWatch::~PaintWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void PaintWatch::wait()
{
    QElapsedTimer guard;
    guard.start();
    // Polls in 5 ms slices and gives up after 10 seconds without a paint.
    while (!painted_ && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool PaintWatch::eventFilter(QObject* obj, QEvent* event)
{
    if (!painted_ && event->type() == QEvent::Paint && obj->isWidgetType()
        && static_cast<QWidget*>(obj)->window() == window_)
        painted_ = true;
    // Returns false so that every event still reaches its target.
    return false;
}

void QuietOffscreenNotes()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(QLatin1String("propagateSizeHints")))
            return;
        QTextStream(stderr) << qFormatLogMessage(type, context, message) << Qt::endl;
    });
}

void ShowAndPaint(QWidget* window)
{
    // The watch is installed before show so the first paint cannot pass unseen.
    PaintWatch watch(window);
    window->show();
    watch.wait();
}

} // namespace bench
