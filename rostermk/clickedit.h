#pragma once
// A text box that also reports a click (the teacher boxes of the class blocks).
#include <QLineEdit>

namespace rostermk {

class ClickEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace rostermk
