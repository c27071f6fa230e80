#pragma once
// The entry check's panel (PinputErr), lying over the treatment panel: the
// problems of the visit, and the buttons "再検査", "入力確定" and "入力中止". The
// nurse drags it out of the way by the panel itself or by its list.
#include <QFrame>
#include <QPoint>
#include <QStringList>

class QLabel;
class QListWidget;
class QMouseEvent;
class QPushButton;

namespace carelog {

class EntryCheckPanel : public QFrame {
    Q_OBJECT
public:
    explicit EntryCheckPanel(QWidget* parent);

    // Lists the problems; the count line is shown by showCount.
    void showProblems(const QStringList& problems);
    void showCount(int problems);
    // Empties the count line and the list.
    void clear();

    void PinputErrMouseDown(QMouseEvent* event);
    void PinputErrMouseMove(QMouseEvent* event);
    void PinputErrMouseUp(QMouseEvent* event);

    QLabel* LerrCount = nullptr;
    QListWidget* LBerrInputLog = nullptr;
    QPushButton *Bsaikakunin = nullptr, *Bkakutei = nullptr, *Btyuusi = nullptr;

signals:
    void recheckAsked();  // "再検査"
    void confirmAsked();  // "入力確定"
    void stopAsked();     // "入力中止"

private:
    bool dragging_ = false;
    QPoint dragLast_;
};

} // namespace carelog
