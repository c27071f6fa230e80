#pragma once
// Waiting for a window: its posted work done, its first paint.
#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace bench {

// Lets the windows finish what an action left them: a layout request is
// followed by a repaint, so posted events are delivered until none follow
// (the work of an action is counted in its own time, not the next one's).
void Settle();

// Waits until `window` or one of its widgets has been painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window);
    ~PaintWatch() override;
    void wait();

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    QWidget* window_;
    bool painted_ = false;
};

// Shows `window` and waits for its first paint.
void ShowAndPaint(QWidget* window);

// Leaves out the offscreen platform's notes on window hints (they say nothing
// about speed); every other message is written to standard error.
void QuietOffscreenNotes();

} // namespace bench
