#pragma once
// A label that acts as a link (such as "バージョン情報"): clicked with the
// mouse, or with Enter or Space when it has the focus. A disabled link shows
// as plain grey text.
#include <QLabel>

namespace tavor {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& text, QWidget* parent);
signals:
    void clicked();

private:
    void showText();
    QString caption_;

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tavor
