#pragma once
// A label that acts as a link (such as "バージョン情報"): clicked with the
// mouse, or with Enter or Space when it has the focus.
#include <QLabel>

namespace tavor {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& text, QWidget* parent);
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tavor
